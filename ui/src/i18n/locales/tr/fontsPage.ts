// The settings window's Fonts page in Turkish.

export const fontsPage = {
  wholeApp: {
    heading: 'V5 Uygulama Geneli Yazı Tipleri',
    useShell: 'Kabuk arayüzü yazı tipini tüm uygulamada kullan',
    useAssistant: 'AI Yardımı yazı tipini tüm uygulamada kullan',
    note: 'Yazı tipi ailesini, Google yazı tipini, kalınlığı, aralığı ve metin dönüşümünü kabuk, sekmeler, yuva, ayarlar, AI Yardımı ve durum çubuğu genelinde kopyalar; her alanın kendi boyutunu korur.',
  },
  zones: {
    shell: 'Kabuk (Arayüz)',
    tabs: 'Sekmeler',
    presetDock: 'Komut Yuvası',
    settings: 'Ayarlar Penceresi',
    assistant: 'AI Yardımı Penceresi',
    statusBar: 'Durum Çubuğu',
  },
  systemDefault: '(Sistem Varsayılanı)',
  defaultMono: '(Varsayılan Eş Aralıklı)',
  bundledSuffix: ' (yerleşik)',
  systemSuffix: ' (sistem)',
  localSuffix: ' (yerel)',
  detectedSuffix: ' (algılandı)',
  customStack: 'Özel Yazı Tipi Yığını',
  fontStack: 'Yazı Tipi Yığını',
  size: 'Boyut',
  weight: 'Kalınlık',
  boldWeight: 'Kalın Metin Kalınlığı',
  google: {
    heading: 'Google Yazı Tipleri',
    enable: 'Google Yazı Tiplerini yüklemeyi etkinleştir',
    note: 'Varsayılan olarak kapalıdır. Devre dışıyken geçerli tema yerleşik yazı tiplerine indirgenir ve aşağıdaki seçiciler yalnızca yerleşik seçenekleri gösterir.',
  },
  terminal: {
    heading: 'Terminal Yazı Tipi',
    brightBold: 'Kalın metin parlak ANSI renklerini kullanır',
    detecting: 'Bu yazı tipinin hangi kalınlıklarının farklı işlendiği denetleniyor...',
    detected: 'Bu uygulamada büyük olasılıkla ayırt edilebilen kalınlıklar: {{weights}}. Bu bir işleme tahminidir, işletim sisteminin yazı tipi envanteri değildir.',
    fileWeights: 'Bu yazı tipinin dosyalardaki gerçek kalınlıkları: {{weights}}.',
    files: 'Dosyalar: {{files}}.',
  },
};
