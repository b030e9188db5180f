// Product name, window titles and the words dialogs share, in Turkish.

export const appName = 'Harrowmint';

export const windowTitle = {
  main: 'Harrowmint',
  assistant: 'AI Yardımı',
  settings: 'Ayarlar',
};

export const common = {
  continue: 'Devam',
  systemDefault: 'Sistem varsayılanı',
  loading: 'Yükleniyor...',
  cancel: 'İptal',
  save: 'Kaydet',
  send: 'Gönder',
  category: 'Kategori',
  replyEmail: 'Yanıt e-postası',
  message: 'Mesaj',
  settingsNotSavedTitle: 'Ayarlar kaydedilmedi',
  settingsNotSavedMessage: 'Ayarlarınız kaydedilemedi: {{error}}. Harrowmint bir sonraki değişikliğinizde yeniden deneyecek.',
  settingsUnreadableTitle: 'Ayarlar okunamadı',
  settingsUnreadableMessage:
    '{{path}} okunamadığı için Harrowmint varsayılan ayarlarla başlatıldı ({{error}}). Hiçbir şey kaybolmaz: Ayarlarınız ilk kez kaydedildiğinde bu dosya yanında config.json.unreadable-<zaman> adıyla saklanır.',
  settingsKeptTitle: 'Okunamayan ayarlar dosyası saklandı',
  settingsKeptMessage: 'Ayarlarınız kaydedildi. Harrowmint\'in okuyamadığı dosya {{path}} olarak saklandı.',
  settingsResetTitle: 'Bazı ayarlar sıfırlandı',
  settingsResetMessage:
    '{{path}} içindeki şu ayarların değerleri yanlış türdeydi ve artık varsayılan değerleri kullanılıyor: {{members}}. Ayarlarınız ilk kez kaydedildiğinde bu dosya yanında config.json.unreadable-<zaman> adıyla saklanır.',
  settingsTooLargeTitle: 'Ayarlar kaydedilemeyecek kadar büyük',
  settingsTooLargeMessage:
    '{{path}}, Harrowmint\'in kaydedebildiği 32 MiB sınırından büyük; bu yüzden değişiklikleriniz Harrowmint kapanana kadar kullanılır ama kaydedilmez.',
  openAssistantFailed: 'AI Yardımı açılamadı.',
  openSettingsFailed: 'Ayarlar açılamadı.',
  openWebPageFailed: 'Web sayfası açılamadı.',
  webPageAddressOnly: 'Web sayfası penceresinde yalnızca http ve https adresleri açılır.',
  webPageTitle: 'Web Sayfası',
  createWindowFailed: 'Pencere oluşturulamadı: {{label}}',
};
