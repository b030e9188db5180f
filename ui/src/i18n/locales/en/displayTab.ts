// English texts of the displayTab family; the views that use it add their texts here.

export const displayTab = {
  kicker: 'Harrowmint Display',
  openWindow: 'Open in separate window',
  openBrowser: 'Open in browser',
  linkedPage: 'Linked web page',
  loadingHost:
    '{{host}} is loading inside this tab. Some websites still refuse iframe embedding with their own X-Frame-Options or Content-Security-Policy frame-ancestors headers.',
  loadingPage:
    'This page is loading inside this tab. Some websites still refuse iframe embedding with their own X-Frame-Options or Content-Security-Policy frame-ancestors headers.',
  limitedNotice:
    'Inline website tabs are limited to {{host}} because Allow any website in tabs is off.',
  limitedHelp:
    'Turn Allow any website in tabs back on under Settings, Advanced, Security if you want external sites to render in Harrowmint tabs again.',
  frameTitle: 'Linked web page: {{title}}',
};
