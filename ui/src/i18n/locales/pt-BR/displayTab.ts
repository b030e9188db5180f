// Brazilian Portuguese texts of the displayTab family: the web page tab.

export const displayTab = {
  kicker: 'Exibição do Harrowmint',
  openWindow: 'Abrir em uma janela separada',
  openBrowser: 'Abrir no navegador',
  linkedPage: 'Página da web vinculada',
  loadingHost:
    '{{host}} está carregando dentro desta aba. Alguns sites ainda recusam a incorporação em iframe com seus próprios cabeçalhos X-Frame-Options ou Content-Security-Policy frame-ancestors.',
  loadingPage:
    'Esta página está carregando dentro desta aba. Alguns sites ainda recusam a incorporação em iframe com seus próprios cabeçalhos X-Frame-Options ou Content-Security-Policy frame-ancestors.',
  limitedNotice:
    'As abas com sites incorporados estão limitadas a {{host}} porque "Allow any website in tabs" está desativado.',
  limitedHelp:
    'Ative novamente "Allow any website in tabs" em Configurações > Avançado > Security se quiser que sites externos voltem a aparecer nas abas do Harrowmint.',
  frameTitle: 'Página da web vinculada: {{title}}',
};
