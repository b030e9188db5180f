// Polish texts of the secretVault family: the Quick Secrets panel of the left dock.

export const secretVault = {
  title: 'Szybkie sekrety',
  header: {
    showAddForm: 'Dodaj sekret',
    showAddFormLabel: 'Dodaj sekret',
    hideAddForm: 'Ukryj formularz',
    hideAddFormLabel: 'Ukryj formularz dodawania sekretu',
    lock: 'Zablokuj sejf',
    lockLabel: 'Zablokuj sejf sekretów',
    lockedIcon: 'Sejf sekretów zablokowany',
  },
  autoLock: {
    manual: 'Tylko ręcznie',
    minutes: 'Autoblokada {{minutes}} min',
  },
  setup: {
    note: 'Utwórz lokalny zaszyfrowany sejf na hasła lub inny tekst, który chcesz szybko wklejać. Klucz AES-256-GCM jest wyprowadzany z kodu odblokowującego za pomocą PBKDF2-SHA-256. Fraza hasła jest bezpieczniejsza niż krótki PIN.',
    chooseCode: 'Wybierz kod odblokowujący',
    confirmCode: 'Potwierdź kod odblokowujący',
    create: 'Utwórz sejf',
    mismatch: 'Kody odblokowujące jeszcze się nie zgadzają.',
  },
  locked: {
    note: 'Odblokuj sejf, aby wkleić zapisany sekret do aktywnego terminala.',
    code: 'Kod odblokowujący',
    unlock: 'Odblokuj sejf',
  },
  unlocked: {
    empty: 'Nie zapisano jeszcze żadnych sekretów. Dodaj sekret przyciskiem +, a pozostanie zaszyfrowany do czasu ponownego odblokowania sejfu.',
    pasteEnter: 'wklej + Enter',
    pasteOnly: 'tylko wklej',
    delete: 'Usuń sekret {{label}}',
  },
  form: {
    label: 'Etykieta',
    labelPlaceholder: 'prod sudo',
    secret: 'Tekst sekretu',
    secretPlaceholder: 'Wklej dokładny tekst do wpisania w terminalu',
    sendEnter: 'Naciśnij Enter po wklejeniu',
    add: 'Dodaj sekret',
  },
};
