// Finnish texts of the displayTab family.

export const displayTab = {
  kicker: 'Harrowmint-näkymä',
  openWindow: 'Avaa erillisessä ikkunassa',
  openBrowser: 'Avaa selaimessa',
  linkedPage: 'Linkitetty verkkosivu',
  loadingHost:
    '{{host}} latautuu tähän välilehteen. Jotkin sivustot estävät yhä upottamisen iframeen omilla X-Frame-Options- tai Content-Security-Policy-otsakkeillaan (frame-ancestors).',
  loadingPage:
    'Sivu latautuu tähän välilehteen. Jotkin sivustot estävät yhä upottamisen iframeen omilla X-Frame-Options- tai Content-Security-Policy-otsakkeillaan (frame-ancestors).',
  limitedNotice:
    'Verkkosivuvälilehdet on rajattu osoitteeseen {{host}}, koska "Allow any website in tabs" on pois päältä.',
  limitedHelp:
    'Ota "Allow any website in tabs" uudelleen käyttöön kohdassa Asetukset, Lisäasetukset, Security, jos haluat ulkoisten sivustojen näkyvän taas Harrowmintin välilehdissä.',
  frameTitle: 'Linkitetty verkkosivu: {{title}}',
};
