// Arabic texts of the presetBar family: the preset bars, their dialog and the left dock.

export const presetBar = {
  add: 'إضافة إعداد مسبق جديد',
  actions: {
    open: 'فتح إجراءات الإعداد المسبق {{label}}',
    run: 'تشغيل الإعداد المسبق',
    edit: 'تحرير الإعداد المسبق',
    delete: 'حذف الإعداد المسبق',
  },
  panel: {
    show: 'إظهار اللوحة',
    hide: 'إخفاء اللوحة',
  },
  dock: {
    show: 'إظهار لوحة الإعدادات المسبقة',
  },
  dialog: {
    addTitle: 'إضافة إعداد مسبق',
    editTitle: 'تحرير الإعداد المسبق',
    label: 'التسمية',
    labelPlaceholder: 'مثلًا Prod',
    command: 'الأمر',
    commandPlaceholder: 'مثلًا ssh deploy@prod.example.com أو npm run build',
    sendEnter: 'إرسال Enter بعد الكتابة',
    sendEnterNote: 'عند التعطيل، يكتب الإعداد المسبق النص فقط دون إرساله.',
    cancel: 'إلغاء',
    add: 'إضافة',
    save: 'حفظ',
  },
};
