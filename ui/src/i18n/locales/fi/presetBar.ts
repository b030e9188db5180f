// Finnish texts of the presetBar family: the preset bars, their dialog and the left dock.

export const presetBar = {
  add: 'Lisää uusi esiasetus',
  actions: {
    open: 'Avaa esiasetuksen {{label}} toiminnot',
    run: 'Suorita esiasetus',
    edit: 'Muokkaa esiasetusta',
    delete: 'Poista esiasetus',
  },
  panel: {
    show: 'Näytä paneeli',
    hide: 'Piilota paneeli',
  },
  dock: {
    show: 'Näytä esiasetuspaneeli',
  },
  dialog: {
    addTitle: 'Lisää esiasetus',
    editTitle: 'Muokkaa esiasetusta',
    label: 'Nimi',
    labelPlaceholder: 'esim. Prod',
    command: 'Komento',
    commandPlaceholder: 'esim. ssh deploy@prod.example.com tai npm run build',
    sendEnter: 'Lähetä Enter kirjoittamisen jälkeen',
    sendEnterNote: 'Kun tämä on pois käytöstä, esiasetus vain kirjoittaa tekstin lähettämättä sitä.',
    cancel: 'Peruuta',
    add: 'Lisää',
    save: 'Tallenna',
  },
};
