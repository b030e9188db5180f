// Danish texts of the secretVault family: the Quick Secrets panel of the left dock.

export const secretVault = {
  title: 'Hurtige hemmeligheder',
  header: {
    showAddForm: 'Tilføj hemmelighed',
    showAddFormLabel: 'Tilføj hemmelighed',
    hideAddForm: 'Skjul formularen',
    hideAddFormLabel: 'Skjul formularen til ny hemmelighed',
    lock: 'Lås boksen',
    lockLabel: 'Lås boksen med hemmeligheder',
    lockedIcon: 'Boksen med hemmeligheder er låst',
  },
  autoLock: {
    manual: 'Kun manuel låsning',
    minutes: 'Autolås {{minutes}} min.',
  },
  setup: {
    note: 'Opret en lokal krypteret boks til adgangskoder eller anden tekst, du vil kunne indsætte hurtigt. Boksen bruger PBKDF2-SHA-256 til at udlede en AES-256-GCM-nøgle fra din oplåsningskode. En adgangssætning er sikrere end en kort pinkode.',
    chooseCode: 'Vælg oplåsningskode',
    confirmCode: 'Bekræft oplåsningskoden',
    create: 'Opret boks',
    mismatch: 'Oplåsningskoderne stemmer ikke overens endnu.',
  },
  locked: {
    note: 'Lås boksen op for at indsætte en gemt hemmelighed i den aktive terminal.',
    code: 'Oplåsningskode',
    unlock: 'Lås boksen op',
  },
  unlocked: {
    empty: 'Ingen hemmeligheder gemt endnu. Tilføj en med knappen +, så forbliver den krypteret, indtil du låser boksen op igen.',
    pasteEnter: 'indsæt + Enter',
    pasteOnly: 'kun indsæt',
    delete: 'Slet hemmeligheden {{label}}',
  },
  form: {
    label: 'Etiket',
    labelPlaceholder: 'prod sudo',
    secret: 'Hemmelig tekst',
    secretPlaceholder: 'Indsæt præcis den tekst, der skal skrives i terminalen',
    sendEnter: 'Tryk på Enter efter indsætning',
    add: 'Tilføj hemmelighed',
  },
};
