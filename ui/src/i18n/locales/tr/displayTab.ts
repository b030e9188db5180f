// Turkish texts of the displayTab family.

export const displayTab = {
  kicker: 'Harrowmint Ekranı',
  openWindow: 'Ayrı pencerede aç',
  openBrowser: 'Tarayıcıda aç',
  linkedPage: 'Bağlantılı web sayfası',
  loadingHost:
    '{{host}} bu sekmede yükleniyor. Bazı web siteleri kendi X-Frame-Options veya Content-Security-Policy frame-ancestors üst bilgileriyle iframe içine gömülmeyi yine de reddeder.',
  loadingPage:
    'Bu sayfa bu sekmede yükleniyor. Bazı web siteleri kendi X-Frame-Options veya Content-Security-Policy frame-ancestors üst bilgileriyle iframe içine gömülmeyi yine de reddeder.',
  limitedNotice:
    'Sekmelerde her web sitesine izin ver ayarı kapalı olduğu için sekme içi web siteleri şununla sınırlı: {{host}}.',
  limitedHelp:
    'Dış sitelerin Harrowmint sekmelerinde yeniden görüntülenmesini istiyorsanız Ayarlar, Gelişmiş, Güvenlik altında Sekmelerde her web sitesine izin ver ayarını yeniden açın.',
  frameTitle: 'Bağlantılı web sayfası: {{title}}',
};
