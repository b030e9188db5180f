// Italian texts of the displayTab family: the web page tab.

export const displayTab = {
  kicker: 'Visualizzazione Harrowmint',
  openWindow: 'Apri in una finestra separata',
  openBrowser: 'Apri nel browser',
  linkedPage: 'Pagina web collegata',
  loadingHost:
    '{{host}} si sta caricando in questa scheda. Alcuni siti web rifiutano ancora l’incorporamento in iframe con le proprie intestazioni X-Frame-Options o Content-Security-Policy frame-ancestors.',
  loadingPage:
    'Questa pagina si sta caricando in questa scheda. Alcuni siti web rifiutano ancora l’incorporamento in iframe con le proprie intestazioni X-Frame-Options o Content-Security-Policy frame-ancestors.',
  limitedNotice:
    'Le schede con siti web incorporati sono limitate a {{host}} perché «Allow any website in tabs» è disattivato.',
  limitedHelp:
    'Riattiva «Allow any website in tabs» in Impostazioni > Avanzate > Security se vuoi che i siti esterni vengano di nuovo mostrati nelle schede di Harrowmint.',
  frameTitle: 'Pagina web collegata: {{title}}',
};
