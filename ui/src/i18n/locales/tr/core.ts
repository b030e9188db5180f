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
    'Ayarlar dosyanız okunamadığı için Harrowmint varsayılan ayarları kullanıyor ({{error}}). Dosyanız olduğu gibi bırakıldı ve değişiklikler kaydedilmiyor.',
  openAssistantFailed: 'AI Yardımı açılamadı.',
  openSettingsFailed: 'Ayarlar açılamadı.',
  openWebPageFailed: 'Web sayfası açılamadı.',
  webPageAddressOnly: 'Web sayfası penceresinde yalnızca http ve https adresleri açılır.',
  webPageTitle: 'Web Sayfası',
  createWindowFailed: 'Pencere oluşturulamadı: {{label}}',
};
