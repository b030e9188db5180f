// Swedish texts of the displayTab family.

export const displayTab = {
  kicker: 'Harrowmint-visning',
  openWindow: 'Öppna i eget fönster',
  openBrowser: 'Öppna i webbläsaren',
  linkedPage: 'Länkad webbsida',
  loadingHost:
    '{{host}} läses in i den här fliken. Vissa webbplatser vägrar fortfarande inbäddning i iframe med sina egna X-Frame-Options- eller Content-Security-Policy-huvuden (frame-ancestors).',
  loadingPage:
    'Sidan läses in i den här fliken. Vissa webbplatser vägrar fortfarande inbäddning i iframe med sina egna X-Frame-Options- eller Content-Security-Policy-huvuden (frame-ancestors).',
  limitedNotice:
    'Webbplatsflikar är begränsade till {{host}} eftersom "Allow any website in tabs" är av.',
  limitedHelp:
    'Slå på "Allow any website in tabs" igen under Inställningar, Avancerat, Security om du vill att externa webbplatser ska visas i Harrowmint-flikar igen.',
  frameTitle: 'Länkad webbsida: {{title}}',
};
