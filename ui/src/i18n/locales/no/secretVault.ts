// Norwegian (Bokmål) texts of the secretVault family: the Quick Secrets panel of the left dock.

export const secretVault = {
  title: 'Hurtighemmeligheter',
  header: {
    showAddForm: 'Legg til hemmelighet',
    showAddFormLabel: 'Legg til hemmelighet',
    hideAddForm: 'Skjul skjemaet',
    hideAddFormLabel: 'Skjul skjemaet for ny hemmelighet',
    lock: 'Lås hvelvet',
    lockLabel: 'Lås hemmelighetshvelvet',
    lockedIcon: 'Hemmelighetshvelvet er låst',
  },
  autoLock: {
    manual: 'Bare manuell låsing',
    minutes: 'Autolås {{minutes}} min',
  },
  setup: {
    note: 'Opprett et lokalt kryptert hvelv for passord eller annen tekst du vil lime inn raskt. Hvelvet bruker PBKDF2-SHA-256 til å utlede en AES-256-GCM-nøkkel fra opplåsingskoden din. En passordfrase er tryggere enn en kort PIN-kode.',
    chooseCode: 'Velg opplåsingskode',
    confirmCode: 'Bekreft opplåsingskoden',
    create: 'Opprett hvelv',
    mismatch: 'Opplåsingskodene samsvarer ikke ennå.',
  },
  locked: {
    note: 'Lås opp hvelvet for å lime inn en lagret hemmelighet i den aktive terminalen.',
    code: 'Opplåsingskode',
    unlock: 'Lås opp hvelvet',
  },
  unlocked: {
    empty: 'Ingen hemmeligheter er lagret ennå. Legg til en med +-knappen, så forblir den kryptert til du låser opp hvelvet igjen.',
    pasteEnter: 'lim inn + Enter',
    pasteOnly: 'bare lim inn',
    delete: 'Slett hemmeligheten {{label}}',
  },
  form: {
    label: 'Etikett',
    labelPlaceholder: 'prod sudo',
    secret: 'Hemmelig tekst',
    secretPlaceholder: 'Lim inn nøyaktig den teksten som skal skrives i terminalen',
    sendEnter: 'Trykk Enter etter innliming',
    add: 'Legg til hemmelighet',
  },
};
