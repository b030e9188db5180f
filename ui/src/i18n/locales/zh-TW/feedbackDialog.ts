// Texts of the feedback dialog.

export const feedbackDialog = {
  title: '傳送意見回饋',
  note:
    '傳送錯誤回報、抱怨、想法或功能要求。此表單不會自動附加終端機內容、指令、剪貼簿文字、檔案路徑或機密資訊。它只會傳送您在這裡輸入的內容，以及版本、作業系統和地區設定等匿名應用程式中繼資料。如果您在首次執行時已提供回覆電子郵件，這裡會將它用作預設聯絡方式。',
  categories: {
    bugReport: '錯誤回報',
    featureRequest: '功能要求',
    uiIdea: '介面想法',
    aiHelp: '關於 AI 協助的抱怨或想法',
    performance: '效能問題',
    pricing: '價格疑慮',
    other: '其他抱怨或想法',
  },
  messagePlaceholder: '告訴我哪裡出了問題、您希望有什麼，或您想改變什麼。',
  unavailable: '由於未設定意見回饋端點，意見回饋功能暫時無法使用。',
  sent: '已傳送意見回饋。感謝您的回報或想法。',
  sendFailed: '目前無法傳送意見回饋。',
  errors: {
    notConfigured: '目前未設定意見回饋端點。',
    emptyMessage: '傳送意見回饋前請先輸入訊息。',
    requestFailed: '意見回饋要求失敗，狀態碼 {{status}}。',
  },
};
