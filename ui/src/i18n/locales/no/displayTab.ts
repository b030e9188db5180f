// Norwegian (Bokmål) texts of the displayTab family.

export const displayTab = {
  kicker: 'Harrowmint-visning',
  openWindow: 'Åpne i eget vindu',
  openBrowser: 'Åpne i nettleseren',
  linkedPage: 'Koblet nettside',
  loadingHost:
    '{{host}} lastes inn i denne fanen. Noen nettsteder nekter fortsatt innebygging i iframe med sine egne X-Frame-Options- eller Content-Security-Policy-hoder (frame-ancestors).',
  loadingPage:
    'Siden lastes inn i denne fanen. Noen nettsteder nekter fortsatt innebygging i iframe med sine egne X-Frame-Options- eller Content-Security-Policy-hoder (frame-ancestors).',
  limitedNotice:
    'Nettstedsfaner er begrenset til {{host}} fordi "Allow any website in tabs" er slått av.',
  limitedHelp:
    'Slå på "Allow any website in tabs" igjen under Innstillinger, Avansert, Security hvis du vil at eksterne nettsteder skal vises i Harrowmint-faner igjen.',
  frameTitle: 'Koblet nettside: {{title}}',
};
