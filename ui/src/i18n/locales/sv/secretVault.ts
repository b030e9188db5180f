// Swedish texts of the secretVault family: the Quick Secrets panel of the left dock.

export const secretVault = {
  title: 'Snabbhemligheter',
  header: {
    showAddForm: 'Lägg till hemlighet',
    showAddFormLabel: 'Lägg till hemlighet',
    hideAddForm: 'Dölj formuläret',
    hideAddFormLabel: 'Dölj formuläret för ny hemlighet',
    lock: 'Lås valvet',
    lockLabel: 'Lås hemlighetsvalvet',
    lockedIcon: 'Hemlighetsvalvet är låst',
  },
  autoLock: {
    manual: 'Bara manuell låsning',
    minutes: 'Autolås {{minutes}} min',
  },
  setup: {
    note: 'Skapa ett lokalt krypterat valv för lösenord eller annan text som du vill klistra in snabbt. Valvet använder PBKDF2-SHA-256 för att härleda en AES-256-GCM-nyckel från din upplåsningskod. En lösenfras är säkrare än en kort PIN-kod.',
    chooseCode: 'Välj upplåsningskod',
    confirmCode: 'Bekräfta upplåsningskoden',
    create: 'Skapa valv',
    mismatch: 'Upplåsningskoderna stämmer inte överens än.',
  },
  locked: {
    note: 'Lås upp valvet för att klistra in en sparad hemlighet i den aktiva terminalen.',
    code: 'Upplåsningskod',
    unlock: 'Lås upp valvet',
  },
  unlocked: {
    empty: 'Inga hemligheter sparade än. Lägg till en med knappen +, så förblir den krypterad tills du låser upp valvet igen.',
    pasteEnter: 'klistra in + Enter',
    pasteOnly: 'bara klistra in',
    delete: 'Ta bort hemligheten {{label}}',
  },
  form: {
    label: 'Etikett',
    labelPlaceholder: 'prod sudo',
    secret: 'Hemlig text',
    secretPlaceholder: 'Klistra in exakt den text som ska skrivas i terminalen',
    sendEnter: 'Tryck på Enter efter inklistring',
    add: 'Lägg till hemlighet',
  },
};
