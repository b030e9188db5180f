// The optional reply e-mail dialog.

export const contactPreferences = {
  title: 'Optionale E-Mail für Antworten',
  intro:
    'Diese Angabe ist freiwillig. Mit einer gespeicherten E-Mail-Adresse kann Harrowmint auf Abstimmungen zu Funktionen antworten, bei unklarem Feedback nachfragen oder Sie über wirklich Wichtiges informieren. Spam ist nicht beabsichtigt.',
  options: {
    importantOnly: {
      label: 'Nur äußerst Wichtiges',
      description:
        'Meine E-Mail-Adresse nur für Antworten auf Feedback oder Abstimmungen, kontokritische Probleme oder seltene, wirklich wichtige Produkthinweise verwenden.',
    },
    occasionalUpdates: {
      label: 'Gelegentliche Harrowmint-Neuigkeiten sind in Ordnung',
      description:
        'Sie dürfen auf Feedback und Abstimmungen antworten und bei gutem Grund auch gelegentlich E-Mails zum Produkt oder zu Veröffentlichungen senden.',
    },
    doNotShare: {
      label: 'E-Mail-Adresse nicht angeben',
      description:
        'Ganz ohne E-Mail. Dabei entgehen Ihnen womöglich künftige Rückmeldungen zu Abstimmungen, Rückfragen zu Ihrem Feedback oder seltene Hinweise zum Zugang zu neuen Versionen.',
    },
  },
  status: {
    invalidEmail: 'Geben Sie eine gültige E-Mail-Adresse ein, oder wählen Sie „E-Mail-Adresse nicht angeben“.',
    sharing:
      'Diese E-Mail-Adresse kann an künftige, von Harrowmint betriebene Abstimmungsseiten weitergegeben und als Standard-Antwortadresse im Feedback verwendet werden.',
    notSharing:
      'Es wird keine E-Mail-Adresse gespeichert. Das bleibt privat, aber Ihnen entgehen womöglich künftige Antworten zu Abstimmungen, Rückfragen oder seltene Versionshinweise.',
  },
  actions: {
    doNotShare: 'Keine E-Mail angeben',
    save: 'Auswahl speichern',
  },
  notifications: {
    invalidEmail:
      'Geben Sie eine gültige E-Mail-Adresse für Antworten ein, oder wählen Sie „E-Mail-Adresse nicht angeben“, wenn Sie diesen Schritt überspringen möchten.',
    saved: 'Kontakteinstellung für diese Installation gespeichert.',
  },
};
