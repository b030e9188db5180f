// Spanish texts of the displayTab family: the web page tab.

export const displayTab = {
  kicker: 'Vista de Harrowmint',
  openWindow: 'Abrir en una ventana aparte',
  openBrowser: 'Abrir en el navegador',
  linkedPage: 'Página web enlazada',
  loadingHost:
    '{{host}} se está cargando dentro de esta pestaña. Algunos sitios web siguen rechazando la inserción en iframes con sus propias cabeceras X-Frame-Options o Content-Security-Policy frame-ancestors.',
  loadingPage:
    'Esta página se está cargando dentro de esta pestaña. Algunos sitios web siguen rechazando la inserción en iframes con sus propias cabeceras X-Frame-Options o Content-Security-Policy frame-ancestors.',
  limitedNotice:
    'Las pestañas de sitios web integrados se limitan a {{host}} porque «Allow any website in tabs» está desactivado.',
  limitedHelp:
    'Vuelve a activar «Allow any website in tabs» en Configuración > Avanzado > Security si quieres que los sitios externos se muestren de nuevo en las pestañas de Harrowmint.',
  frameTitle: 'Página web enlazada: {{title}}',
};
