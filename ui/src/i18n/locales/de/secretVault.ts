// German texts of the secretVault family: the Quick Secrets panel of the left dock.

export const secretVault = {
  title: 'Schnellgeheimnisse',
  header: {
    showAddForm: 'Geheimnis hinzufügen',
    showAddFormLabel: 'Geheimnis hinzufügen',
    hideAddForm: 'Formular ausblenden',
    hideAddFormLabel: 'Formular für neues Geheimnis ausblenden',
    lock: 'Tresor sperren',
    lockLabel: 'Geheimnistresor sperren',
    lockedIcon: 'Geheimnistresor gesperrt',
  },
  autoLock: {
    manual: 'Nur manuell sperren',
    minutes: 'Auto-Sperre {{minutes}} Min.',
  },
  setup: {
    note: 'Legen Sie einen lokalen verschlüsselten Tresor für Passwörter oder andere Texte an, die Sie schnell einfügen möchten. Er leitet mit PBKDF2-SHA-256 aus Ihrem Entsperrcode einen AES-256-GCM-Schlüssel ab. Eine Passphrase ist sicherer als eine kurze PIN.',
    chooseCode: 'Entsperrcode wählen',
    confirmCode: 'Entsperrcode bestätigen',
    create: 'Tresor anlegen',
    mismatch: 'Die Entsperrcodes stimmen noch nicht überein.',
  },
  locked: {
    note: 'Entsperren Sie den Tresor, um ein gespeichertes Geheimnis in das aktive Terminal einzufügen.',
    code: 'Entsperrcode',
    unlock: 'Tresor entsperren',
  },
  unlocked: {
    empty:
      'Noch keine Geheimnisse gespeichert. Fügen Sie mit der Schaltfläche + eines hinzu; es bleibt verschlüsselt, bis Sie den Tresor wieder entsperren.',
    pasteEnter: 'einfügen + Eingabe',
    pasteOnly: 'nur einfügen',
    delete: 'Geheimnis {{label}} löschen',
  },
  form: {
    label: 'Bezeichnung',
    labelPlaceholder: 'prod sudo',
    secret: 'Geheimer Text',
    secretPlaceholder: 'Den genauen Text einfügen, der ins Terminal getippt werden soll',
    sendEnter: 'Nach dem Einfügen Eingabe drücken',
    add: 'Geheimnis hinzufügen',
  },
};
