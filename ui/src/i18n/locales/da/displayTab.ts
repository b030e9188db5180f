// Danish texts of the displayTab family.

export const displayTab = {
  kicker: 'Harrowmint-visning',
  openWindow: 'Åbn i separat vindue',
  openBrowser: 'Åbn i browser',
  linkedPage: 'Linket webside',
  loadingHost:
    '{{host}} indlæses i denne fane. Nogle websteder afviser stadig indlejring i iframe med deres egne X-Frame-Options- eller Content-Security-Policy-headere (frame-ancestors).',
  loadingPage:
    'Siden indlæses i denne fane. Nogle websteder afviser stadig indlejring i iframe med deres egne X-Frame-Options- eller Content-Security-Policy-headere (frame-ancestors).',
  limitedNotice:
    'Webstedsfaner er begrænset til {{host}}, fordi "Allow any website in tabs" er slået fra.',
  limitedHelp:
    'Slå "Allow any website in tabs" til igen under Indstillinger, Avanceret, Security, hvis du vil have eksterne websteder vist i Harrowmint-faner igen.',
  frameTitle: 'Linket webside: {{title}}',
};
