// Turkish texts of the secretVault family: the Quick Secrets panel of the left dock.

export const secretVault = {
  title: 'Hızlı Gizli Bilgiler',
  header: {
    showAddForm: 'Gizli bilgi ekle',
    showAddFormLabel: 'Gizli bilgi ekle',
    hideAddForm: 'Ekleme formunu gizle',
    hideAddFormLabel: 'Gizli bilgi ekleme formunu gizle',
    lock: 'Kasayı kilitle',
    lockLabel: 'Gizli bilgi kasasını kilitle',
    lockedIcon: 'Gizli bilgi kasası kilitli',
  },
  autoLock: {
    manual: 'Yalnızca elle kilitleme',
    minutes: 'Otomatik kilit {{minutes}} dk',
  },
  setup: {
    note: 'Hızlıca yapıştırmak istediğiniz parolalar veya diğer metinler için yerel, şifrelenmiş bir kasa oluşturun. Kasa, kilit açma kodunuzdan PBKDF2-SHA-256 ile bir AES-256-GCM anahtarı türetir. Parola ifadesi kısa bir PIN\'den daha güvenlidir.',
    chooseCode: 'Kilit açma kodu seçin',
    confirmCode: 'Kilit açma kodunu doğrulayın',
    create: 'Kasa oluştur',
    mismatch: 'Kilit açma kodları henüz eşleşmiyor.',
  },
  locked: {
    note: 'Kayıtlı bir gizli bilgiyi etkin terminale yapıştırmak için kasanın kilidini açın.',
    code: 'Kilit açma kodu',
    unlock: 'Kasanın kilidini aç',
  },
  unlocked: {
    empty: 'Henüz kayıtlı gizli bilgi yok. Eklemek için + düğmesini kullanın; kasanın kilidini yeniden açana kadar şifreli kalır.',
    pasteEnter: 'yapıştır + Enter',
    pasteOnly: 'yalnızca yapıştır',
    delete: 'Gizli bilgiyi sil: {{label}}',
  },
  form: {
    label: 'Etiket',
    labelPlaceholder: 'prod sudo',
    secret: 'Gizli metin',
    secretPlaceholder: 'Terminale yazılacak metnin tam halini yapıştırın',
    sendEnter: 'Yapıştırdıktan sonra Enter\'a bas',
    add: 'Gizli bilgi ekle',
  },
};
