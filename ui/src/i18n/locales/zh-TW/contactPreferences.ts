// The optional reply e-mail dialog.

export const contactPreferences = {
  title: '選填的回覆電子郵件',
  intro:
    '此項為選填。儲存電子郵件後，Harrowmint 可以回覆功能投票、在意見回饋不清楚時追蹤了解，或就真正重要的事與您聯絡。我們無意寄送垃圾郵件。',
  options: {
    importantOnly: {
      label: '僅限非常重要的事',
      description: '我的電子郵件僅用於回覆意見回饋或投票、與帳戶有關的重大問題，或真正重要的少數產品通知。',
    },
    occasionalUpdates: {
      label: '可以偶爾接收 Harrowmint 最新消息',
      description: '可以就意見回饋和投票回覆我，在有充分理由時也可以偶爾寄送產品或發表相關的電子郵件。',
    },
    doNotShare: {
      label: '不提供電子郵件地址',
      description: '完全略過電子郵件。您可能會錯過日後的投票追蹤、有關意見回饋的釐清問題，或少數的版本發行通知。',
    },
  },
  status: {
    invalidEmail: '請輸入有效的電子郵件地址，或選擇「不提供電子郵件地址」。',
    sharing: '此電子郵件可轉入日後由 Harrowmint 託管的投票頁面，並在意見回饋中作為預設的回覆地址。',
    notSharing: '不會儲存任何電子郵件。這樣能保護隱私，但您可能會錯過日後的投票回覆、釐清問題或少數的發行說明。',
  },
  actions: {
    doNotShare: '不提供電子郵件',
    save: '儲存偏好設定',
  },
  notifications: {
    invalidEmail: '請新增有效的回覆電子郵件；若想略過此項，請選擇「不提供電子郵件地址」。',
    saved: '已為此安裝儲存聯絡偏好設定。',
  },
};
