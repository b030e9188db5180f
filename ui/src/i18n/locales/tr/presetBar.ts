// Turkish texts of the presetBar family: the preset bars, their dialog and the left dock.

export const presetBar = {
  add: 'Yeni hazır ayar ekle',
  actions: {
    open: 'Hazır ayar eylemlerini aç: {{label}}',
    run: 'Hazır ayarı çalıştır',
    edit: 'Hazır ayarı düzenle',
    delete: 'Hazır ayarı sil',
  },
  panel: {
    show: 'Paneli göster',
    hide: 'Paneli gizle',
  },
  dock: {
    show: 'Hazır ayar panelini göster',
  },
  dialog: {
    addTitle: 'Hazır Ayar Ekle',
    editTitle: 'Hazır Ayarı Düzenle',
    label: 'Etiket',
    labelPlaceholder: 'ör. Prod',
    command: 'Komut',
    commandPlaceholder: 'ör. ssh deploy@prod.example.com veya npm run build',
    sendEnter: 'Yazdıktan sonra Enter gönder',
    sendEnterNote: 'Kapalıyken hazır ayar yalnızca metni yazar, göndermez.',
    cancel: 'İptal',
    add: 'Ekle',
    save: 'Kaydet',
  },
};
