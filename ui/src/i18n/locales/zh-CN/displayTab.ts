// Texts of the web page tab.

export const displayTab = {
  kicker: 'Harrowmint 显示',
  openWindow: '在单独窗口中打开',
  openBrowser: '在浏览器中打开',
  linkedPage: '链接的网页',
  loadingHost:
    '{{host}} 正在此标签页中加载。有些网站会通过自身的 X-Frame-Options 或 Content-Security-Policy frame-ancestors 标头拒绝 iframe 嵌入。',
  loadingPage:
    '此页面正在此标签页中加载。有些网站会通过自身的 X-Frame-Options 或 Content-Security-Policy frame-ancestors 标头拒绝 iframe 嵌入。',
  limitedNotice: '由于“允许在标签页中打开任意网站”已关闭，内嵌网站标签页仅限 {{host}}。',
  limitedHelp: '如果想让外部网站重新在 Harrowmint 标签页中显示，请在“设置 > 高级 > 安全”中重新打开“允许在标签页中打开任意网站”。',
  frameTitle: '链接的网页：{{title}}',
};
