// French texts of the displayTab family: the web page tab.

export const displayTab = {
  kicker: 'Affichage Harrowmint',
  openWindow: 'Ouvrir dans une fenêtre séparée',
  openBrowser: 'Ouvrir dans le navigateur',
  linkedPage: 'Page web liée',
  loadingHost:
    '{{host}} se charge dans cet onglet. Certains sites refusent encore l’intégration en iframe avec leurs propres en-têtes X-Frame-Options ou Content-Security-Policy frame-ancestors.',
  loadingPage:
    'Cette page se charge dans cet onglet. Certains sites refusent encore l’intégration en iframe avec leurs propres en-têtes X-Frame-Options ou Content-Security-Policy frame-ancestors.',
  limitedNotice:
    'Les onglets de sites web intégrés sont limités à {{host}}, car « Allow any website in tabs » est désactivé.',
  limitedHelp:
    'Réactivez « Allow any website in tabs » dans Paramètres > Avancé > Security si vous voulez que les sites externes s’affichent de nouveau dans les onglets de Harrowmint.',
  frameTitle: 'Page web liée : {{title}}',
};
