// German texts of the displayTab family.

export const displayTab = {
  kicker: 'Harrowmint-Anzeige',
  openWindow: 'In eigenem Fenster öffnen',
  openBrowser: 'Im Browser öffnen',
  linkedPage: 'Verknüpfte Webseite',
  loadingHost:
    '{{host}} wird in diesem Tab geladen. Manche Websites verweigern die Einbettung per iframe weiterhin mit eigenen X-Frame-Options- oder Content-Security-Policy-frame-ancestors-Headern.',
  loadingPage:
    'Diese Seite wird in diesem Tab geladen. Manche Websites verweigern die Einbettung per iframe weiterhin mit eigenen X-Frame-Options- oder Content-Security-Policy-frame-ancestors-Headern.',
  limitedNotice:
    'Eingebettete Website-Tabs sind auf {{host}} beschränkt, weil „Beliebige Websites in Tabs erlauben“ ausgeschaltet ist.',
  limitedHelp:
    'Schalten Sie „Beliebige Websites in Tabs erlauben“ unter Einstellungen, Erweitert, Sicherheit wieder ein, wenn externe Websites wieder in Harrowmint-Tabs angezeigt werden sollen.',
  frameTitle: 'Verknüpfte Webseite: {{title}}',
};
