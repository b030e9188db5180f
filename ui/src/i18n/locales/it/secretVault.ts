// Italian texts of the secretVault family: the Quick Secrets panel of the left dock.

export const secretVault = {
  title: 'Segreti rapidi',
  header: {
    showAddForm: 'Aggiungi segreto',
    showAddFormLabel: 'Aggiungi segreto',
    hideAddForm: 'Nascondi modulo',
    hideAddFormLabel: 'Nascondi il modulo per aggiungere segreti',
    lock: 'Blocca la cassaforte',
    lockLabel: 'Blocca la cassaforte dei segreti',
    lockedIcon: 'Cassaforte dei segreti bloccata',
  },
  autoLock: {
    manual: 'Solo blocco manuale',
    minutes: 'Blocco automatico {{minutes}} min',
  },
  setup: {
    note: 'Crea una cassaforte locale cifrata per password o altri testi che vuoi incollare rapidamente. Usa PBKDF2-SHA-256 per ricavare una chiave AES-256-GCM dal tuo codice di sblocco. Una passphrase è più sicura di un PIN breve.',
    chooseCode: 'Scegli un codice di sblocco',
    confirmCode: 'Conferma il codice di sblocco',
    create: 'Crea cassaforte',
    mismatch: 'I codici di sblocco non coincidono ancora.',
  },
  locked: {
    note: 'Sblocca la cassaforte per incollare un segreto salvato nel terminale attivo.',
    code: 'Codice di sblocco',
    unlock: 'Sblocca la cassaforte',
  },
  unlocked: {
    empty: 'Nessun segreto salvato. Usa il pulsante + per aggiungerne uno: resterà cifrato finché non sblocchi di nuovo la cassaforte.',
    pasteEnter: 'incolla + enter',
    pasteOnly: 'solo incolla',
    delete: 'Elimina il segreto {{label}}',
  },
  form: {
    label: 'Etichetta',
    labelPlaceholder: 'prod sudo',
    secret: 'Testo segreto',
    secretPlaceholder: 'Incolla il testo esatto da digitare nel terminale',
    sendEnter: 'Premi Enter dopo aver incollato',
    add: 'Aggiungi segreto',
  },
};
