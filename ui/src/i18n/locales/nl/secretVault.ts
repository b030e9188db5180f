// Dutch texts of the secretVault family: the Quick Secrets panel of the left dock.

export const secretVault = {
  title: 'Snelle geheimen',
  header: {
    showAddForm: 'Geheim toevoegen',
    showAddFormLabel: 'Geheim toevoegen',
    hideAddForm: 'Formulier verbergen',
    hideAddFormLabel: 'Formulier voor nieuw geheim verbergen',
    lock: 'Kluis vergrendelen',
    lockLabel: 'Geheimenkluis vergrendelen',
    lockedIcon: 'Geheimenkluis vergrendeld',
  },
  autoLock: {
    manual: 'Alleen handmatig vergrendelen',
    minutes: 'Autom. vergrendelen {{minutes}} min',
  },
  setup: {
    note: 'Maak een lokale versleutelde kluis voor wachtwoorden of andere tekst die je snel wilt plakken. De kluis gebruikt PBKDF2-SHA-256 om uit je ontgrendelcode een AES-256-GCM-sleutel af te leiden. Een wachtzin is veiliger dan een korte pincode.',
    chooseCode: 'Kies een ontgrendelcode',
    confirmCode: 'Bevestig de ontgrendelcode',
    create: 'Kluis maken',
    mismatch: 'De ontgrendelcodes komen nog niet overeen.',
  },
  locked: {
    note: 'Ontgrendel de kluis om een opgeslagen geheim in de actieve terminal te plakken.',
    code: 'Ontgrendelcode',
    unlock: 'Kluis ontgrendelen',
  },
  unlocked: {
    empty: 'Nog geen geheimen opgeslagen. Voeg er een toe met de knop +; het blijft versleuteld tot je de kluis weer ontgrendelt.',
    pasteEnter: 'plakken + Enter',
    pasteOnly: 'alleen plakken',
    delete: 'Geheim {{label}} verwijderen',
  },
  form: {
    label: 'Naam',
    labelPlaceholder: 'prod sudo',
    secret: 'Geheime tekst',
    secretPlaceholder: 'Plak de exacte tekst die in de terminal moet worden getypt',
    sendEnter: 'Op Enter drukken na plakken',
    add: 'Geheim toevoegen',
  },
};
