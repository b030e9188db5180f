// Dutch texts of the displayTab family.

export const displayTab = {
  kicker: 'Harrowmint-weergave',
  openWindow: 'Openen in apart venster',
  openBrowser: 'Openen in browser',
  linkedPage: 'Gekoppelde webpagina',
  loadingHost:
    '{{host}} wordt in dit tabblad geladen. Sommige websites weigeren nog steeds insluiting in een iframe met hun eigen X-Frame-Options- of Content-Security-Policy-headers (frame-ancestors).',
  loadingPage:
    'Deze pagina wordt in dit tabblad geladen. Sommige websites weigeren nog steeds insluiting in een iframe met hun eigen X-Frame-Options- of Content-Security-Policy-headers (frame-ancestors).',
  limitedNotice:
    'Websitetabbladen zijn beperkt tot {{host}} omdat "Allow any website in tabs" uit staat.',
  limitedHelp:
    'Zet "Allow any website in tabs" weer aan onder Instellingen, Geavanceerd, Security als je externe sites weer in Harrowmint-tabbladen wilt weergeven.',
  frameTitle: 'Gekoppelde webpagina: {{title}}',
};
