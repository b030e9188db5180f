// Texts of the web page tab.

export const displayTab = {
  kicker: 'Harrowmint ディスプレイ',
  openWindow: '別のウインドウで開く',
  openBrowser: 'ブラウザで開く',
  linkedPage: 'リンクされた Web ページ',
  loadingHost:
    '{{host}} をこのタブ内で読み込んでいます。一部の Web サイトは、独自の X-Frame-Options または Content-Security-Policy frame-ancestors ヘッダーで iframe への埋め込みを拒否します。',
  loadingPage:
    'このページをこのタブ内で読み込んでいます。一部の Web サイトは、独自の X-Frame-Options または Content-Security-Policy frame-ancestors ヘッダーで iframe への埋め込みを拒否します。',
  limitedNotice: '「タブであらゆる Web サイトを許可」がオフのため、インラインの Web サイトタブは {{host}} に限られます。',
  limitedHelp: '外部サイトを再び Harrowmint のタブに表示したい場合は、「設定」>「詳細」>「セキュリティ」で「タブであらゆる Web サイトを許可」をオンに戻してください。',
  frameTitle: 'リンクされた Web ページ: {{title}}',
};
