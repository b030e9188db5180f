// Finnish texts of the secretVault family: the Quick Secrets panel of the left dock.

export const secretVault = {
  title: 'Pikasalaisuudet',
  header: {
    showAddForm: 'Lisää salaisuus',
    showAddFormLabel: 'Lisää salaisuus',
    hideAddForm: 'Piilota lomake',
    hideAddFormLabel: 'Piilota salaisuuden lisäyslomake',
    lock: 'Lukitse holvi',
    lockLabel: 'Lukitse salaisuusholvi',
    lockedIcon: 'Salaisuusholvi on lukittu',
  },
  autoLock: {
    manual: 'Vain manuaalinen lukitus',
    minutes: 'Autom. lukitus {{minutes}} min',
  },
  setup: {
    note: 'Luo paikallinen salattu holvi salasanoille tai muulle tekstille, jonka haluat liittää nopeasti. Holvi johtaa avauskoodistasi AES-256-GCM-avaimen PBKDF2-SHA-256-menetelmällä. Tunnuslause on turvallisempi kuin lyhyt PIN-koodi.',
    chooseCode: 'Valitse avauskoodi',
    confirmCode: 'Vahvista avauskoodi',
    create: 'Luo holvi',
    mismatch: 'Avauskoodit eivät vielä täsmää.',
  },
  locked: {
    note: 'Avaa holvi, niin voit liittää tallennetun salaisuuden aktiiviseen päätteeseen.',
    code: 'Avauskoodi',
    unlock: 'Avaa holvi',
  },
  unlocked: {
    empty: 'Salaisuuksia ei ole vielä tallennettu. Lisää salaisuus +-painikkeella; se pysyy salattuna, kunnes avaat holvin uudelleen.',
    pasteEnter: 'liitä + Enter',
    pasteOnly: 'vain liitä',
    delete: 'Poista salaisuus {{label}}',
  },
  form: {
    label: 'Nimi',
    labelPlaceholder: 'prod sudo',
    secret: 'Salainen teksti',
    secretPlaceholder: 'Liitä täsmälleen se teksti, joka kirjoitetaan päätteeseen',
    sendEnter: 'Paina Enter liittämisen jälkeen',
    add: 'Lisää salaisuus',
  },
};
