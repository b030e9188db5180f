// Turkish texts of the statusBar family.

export const statusBar = {
  renderer: {
    button: 'Oluşturucu: {{renderer}}',
    inactive: 'etkin değil',
    choose: 'Terminal oluşturucusunu seç',
    preference: 'Oluşturucu tercihi',
    webglPreferred: 'WebGL tercih edilir',
    canvasOnly: 'Yalnızca Canvas',
    domMode: 'DOM modu',
    domUnavailable: 'xterm.js 5.5, DOM\'u seçilebilir bir oluşturucu modu olarak sunmuyor.',
  },
  gpu: {
    on: 'GPU açık',
    fallback: 'GPU yedek',
    off: 'GPU kapalı',
  },
  links: 'Bağlantılar açık',
  gradient: 'Gradyan',
  tabPosition: 'Sekme {{current}} / {{total}}',
  layout_one: 'Düzen: {{count}} bölme',
  layout_other: 'Düzen: {{count}} bölme',
  perf: 'Perf F{{fitCount}}/{{averageFitMs}}ms S{{snapshotCount}}/{{averageSnapshotMs}}ms O{{outputKb}}KB L{{layoutSyncCount}}',
  zoom: {
    out: 'Terminal metnini küçült',
    in: 'Terminal metnini büyüt',
    reset: 'Terminal metin boyutunu sıfırla',
  },
  aiDebug: 'AI Hata Ayıklama',
  feedback: 'Geri bildirim',
  agent: {
    button: 'Ajan Talimatı',
    tooltip: 'Ajan CLI talimatlarını panoya kopyala',
    copied: 'Ajan talimatları panoya kopyalandı.',
    copiedPartly: 'Ajan talimatları kopyalandı, ancak bir otomasyon yardımcısı hâlâ kullanılamıyor.',
    failed: 'Ajan talimatları kopyalanamadı.',
  },
  aiHelp: 'AI Yardımı',
  share: 'Paylaş',
};
