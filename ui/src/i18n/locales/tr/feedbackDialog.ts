// Turkish texts of the feedbackDialog family.

export const feedbackDialog = {
  title: 'Geri bildirim gönder',
  note:
    'Bir hata raporu, şikâyet, fikir veya özellik isteği gönderin. Bu form terminal içeriğini, komutları, pano metnini, dosya yollarını veya gizli bilgileri otomatik olarak eklemez. Yalnızca buraya yazdıklarınızı ve sürüm, işletim sistemi ve yerel ayar gibi anonim uygulama meta verilerini gönderir. İlk çalıştırmada bir yanıt e-postası paylaştıysanız burada varsayılan iletişim adresi olarak kullanılır.',
  categories: {
    bugReport: 'Hata raporu',
    featureRequest: 'Özellik isteği',
    uiIdea: 'Arayüz fikri',
    aiHelp: 'AI Yardımı ile ilgili şikâyet veya fikir',
    performance: 'Performans sorunu',
    pricing: 'Fiyatlandırma endişesi',
    other: 'Diğer şikâyet veya fikir',
  },
  messagePlaceholder: 'Neyin ters gittiğini, neyin olmasını istediğinizi veya neyin değişmesini istediğinizi yazın.',
  unavailable: 'Geri bildirim uç noktası yapılandırılmadığı için geri bildirim geçici olarak kullanılamıyor.',
  sent: 'Geri bildirim gönderildi. Rapor veya fikir için teşekkürler.',
  sendFailed: 'Geri bildirim şu anda gönderilemedi.',
  errors: {
    notConfigured: 'Geri bildirim uç noktası şu anda yapılandırılmamış.',
    emptyMessage: 'Geri bildirim göndermeden önce bir mesaj ekleyin.',
    requestFailed: 'Geri bildirim isteği {{status}} ile başarısız oldu.',
  },
};
