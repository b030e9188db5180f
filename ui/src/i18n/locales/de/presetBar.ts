// German texts of the presetBar family: the preset bars, their dialog and the left dock.

export const presetBar = {
  add: 'Neue Vorlage hinzufügen',
  actions: {
    open: 'Aktionen für Vorlage {{label}} öffnen',
    run: 'Vorlage ausführen',
    edit: 'Vorlage bearbeiten',
    delete: 'Vorlage löschen',
  },
  panel: {
    show: 'Leiste zeigen',
    hide: 'Leiste ausblenden',
  },
  dock: {
    show: 'Vorlagenleiste zeigen',
  },
  dialog: {
    addTitle: 'Vorlage hinzufügen',
    editTitle: 'Vorlage bearbeiten',
    label: 'Bezeichnung',
    labelPlaceholder: 'z. B. Prod',
    command: 'Befehl',
    commandPlaceholder: 'z. B. ssh deploy@prod.example.com oder npm run build',
    sendEnter: 'Nach dem Tippen Eingabe senden',
    sendEnterNote: 'Wenn deaktiviert, tippt die Vorlage nur den Text und sendet ihn nicht ab.',
    cancel: 'Abbrechen',
    add: 'Hinzufügen',
    save: 'Speichern',
  },
};
