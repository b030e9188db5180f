// Arabic texts of the displayTab family.

export const displayTab = {
  kicker: 'عرض Harrowmint',
  openWindow: 'فتح في نافذة مستقلة',
  openBrowser: 'فتح في المتصفح',
  linkedPage: 'صفحة ويب مرتبطة',
  loadingHost:
    'يجري تحميل {{host}} داخل علامة التبويب هذه. لا تزال بعض المواقع ترفض التضمين في iframe بترويساتها الخاصة X-Frame-Options أو Content-Security-Policy frame-ancestors.',
  loadingPage:
    'يجري تحميل هذه الصفحة داخل علامة التبويب هذه. لا تزال بعض المواقع ترفض التضمين في iframe بترويساتها الخاصة X-Frame-Options أو Content-Security-Policy frame-ancestors.',
  limitedNotice:
    'علامات تبويب المواقع المضمّنة مقصورة على {{host}} لأن «السماح بأي موقع في علامات التبويب» معطّل.',
  limitedHelp:
    'أعد تفعيل «السماح بأي موقع في علامات التبويب» من الإعدادات، متقدم، الأمان إذا أردت أن تُعرض المواقع الخارجية في علامات تبويب Harrowmint مجددًا.',
  frameTitle: 'صفحة ويب مرتبطة: {{title}}',
};
