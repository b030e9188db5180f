// The first-run language choice in Turkish.

export const onboarding = {
  language: {
    heading: 'Uygulama dilinizi seçin',
    body: 'Harrowmint sistem dilinizi izleyebilir ya da belirli bir dilde sabit kalabilir. Bunu daha sonra Ayarlar\'dan değiştirebilirsiniz.',
    detected: 'Sisteminizden algılanan: {{language}}',
    pickerLabel: 'Arayüz dili',
    startupFailed: 'Başlatma tamamlanamadı.',
  },
};
