// Arabic texts of the terminalPane family.

export const terminalPane = {
  spawnFailed: '[تعذّر تشغيل العملية: {{error}}]',
  processExited: '[انتهت العملية]',
  menu: {
    label: 'إجراءات الطرفية',
    copy: 'نسخ',
    paste: 'لصق',
    pasteSlowly: 'لصق ببطء',
    close: 'إغلاق الطرفية',
  },
  close: {
    label: 'إغلاق الطرفية {{title}}',
    tooltip: 'إغلاق الطرفية',
    lastTab: 'يجب أن تبقى طرفية واحدة على الأقل مفتوحة',
  },
};
