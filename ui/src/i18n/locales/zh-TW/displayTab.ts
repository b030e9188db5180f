// Texts of the web page tab.

export const displayTab = {
  kicker: 'Harrowmint 顯示',
  openWindow: '在獨立視窗中開啟',
  openBrowser: '在瀏覽器中開啟',
  linkedPage: '連結的網頁',
  loadingHost:
    '{{host}} 正在此分頁中載入。有些網站仍會以自身的 X-Frame-Options 或 Content-Security-Policy frame-ancestors 標頭拒絕 iframe 內嵌。',
  loadingPage:
    '此頁面正在此分頁中載入。有些網站仍會以自身的 X-Frame-Options 或 Content-Security-Policy frame-ancestors 標頭拒絕 iframe 內嵌。',
  limitedNotice: '由於「允許在分頁中開啟任何網站」已關閉，內嵌網站分頁僅限 {{host}}。',
  limitedHelp: '若想讓外部網站再次在 Harrowmint 分頁中顯示，請在「設定 > 進階 > 安全性」中重新開啟「允許在分頁中開啟任何網站」。',
  frameTitle: '連結的網頁：{{title}}',
};
