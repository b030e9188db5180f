// Arabic texts of the secretVault family: the Quick Secrets panel of the left dock.

export const secretVault = {
  title: 'الأسرار السريعة',
  header: {
    showAddForm: 'إضافة سر',
    showAddFormLabel: 'إضافة سر',
    hideAddForm: 'إخفاء نموذج الإضافة',
    hideAddFormLabel: 'إخفاء نموذج إضافة سر',
    lock: 'قفل الخزنة',
    lockLabel: 'قفل خزنة الأسرار',
    lockedIcon: 'خزنة الأسرار مقفلة',
  },
  autoLock: {
    manual: 'القفل اليدوي فقط',
    minutes: 'قفل تلقائي {{minutes}} د',
  },
  setup: {
    note: 'أنشئ خزنة محلية مشفّرة لكلمات المرور أو أي نص آخر تريد لصقه بسرعة. تستخدم PBKDF2-SHA-256 لاشتقاق مفتاح AES-256-GCM من رمز فتح القفل. عبارة المرور أكثر أمانًا من رقم تعريف شخصي قصير.',
    chooseCode: 'اختر رمز فتح القفل',
    confirmCode: 'أكّد رمز فتح القفل',
    create: 'إنشاء الخزنة',
    mismatch: 'رمزا فتح القفل غير متطابقين بعد.',
  },
  locked: {
    note: 'افتح قفل الخزنة للصق سر محفوظ في الطرفية النشطة.',
    code: 'رمز فتح القفل',
    unlock: 'فتح قفل الخزنة',
  },
  unlocked: {
    empty: 'لا توجد أسرار محفوظة بعد. استخدم الزر + لإضافة سر، وسيبقى مشفّرًا حتى تفتح قفل الخزنة مجددًا.',
    pasteEnter: 'لصق + Enter',
    pasteOnly: 'لصق فقط',
    delete: 'حذف السر {{label}}',
  },
  form: {
    label: 'التسمية',
    labelPlaceholder: 'prod sudo',
    secret: 'النص السري',
    secretPlaceholder: 'الصق النص المطلوب كتابته في الطرفية كما هو',
    sendEnter: 'الضغط على Enter بعد اللصق',
    add: 'إضافة سر',
  },
};
