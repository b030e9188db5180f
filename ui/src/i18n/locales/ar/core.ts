// Product name, window titles and the words dialogs share.

export const appName = 'Harrowmint';

export const windowTitle = {
  main: 'Harrowmint',
  assistant: 'مساعدة الذكاء الاصطناعي',
  settings: 'الإعدادات',
};

export const common = {
  continue: 'متابعة',
  systemDefault: 'افتراضي النظام',
  loading: 'جارٍ التحميل...',
  cancel: 'إلغاء',
  save: 'حفظ',
  send: 'إرسال',
  category: 'الفئة',
  replyEmail: 'البريد الإلكتروني للرد',
  message: 'الرسالة',
  settingsNotSavedTitle: 'لم تُحفظ الإعدادات',
  settingsNotSavedMessage: 'تعذّر حفظ إعداداتك: {{error}}. سيحاول Harrowmint مجددًا عند تغييرك التالي.',
  settingsUnreadableTitle: 'تعذّرت قراءة الإعدادات',
  settingsUnreadableMessage:
    'بدأ Harrowmint بالإعدادات الافتراضية لأنه تعذّرت قراءة {{path}} ({{error}}). لن يضيع شيء: عند حفظ إعداداتك لأول مرة، يُحتفظ بذلك الملف بجانبها باسم config.json.unreadable-<الوقت>.',
  settingsKeptTitle: 'تم الاحتفاظ بملف الإعدادات غير القابل للقراءة',
  settingsKeptMessage: 'حُفظت إعداداتك. الملف الذي تعذّر على Harrowmint قراءته محفوظ باسم {{path}}.',
  settingsResetTitle: 'أُعيد ضبط بعض الإعدادات',
  settingsResetMessage:
    'كانت لهذه الإعدادات في {{path}} قيم من نوع خاطئ، فصارت تستخدم قيمها الافتراضية: {{members}}. عند حفظ إعداداتك لأول مرة، يُحتفظ بذلك الملف بجانبها باسم config.json.unreadable-<الوقت>.',
  settingsTooLargeTitle: 'الإعدادات أكبر من أن تُحفظ',
  settingsTooLargeMessage:
    'حجم {{path}} أكبر من 32 MiB التي يستطيع Harrowmint حفظها، لذا تُستخدم تغييراتك حتى إغلاق Harrowmint لكنها لا تُحفظ.',
  openAssistantFailed: 'تعذّر فتح مساعدة الذكاء الاصطناعي.',
  openSettingsFailed: 'تعذّر فتح الإعدادات.',
  openWebPageFailed: 'تعذّر فتح صفحة الويب.',
  webPageAddressOnly: 'لا تُفتح في نافذة صفحة الويب إلا عناوين http وhttps.',
  webPageTitle: 'صفحة ويب',
  createWindowFailed: 'تعذّر إنشاء النافذة: {{label}}',
};
