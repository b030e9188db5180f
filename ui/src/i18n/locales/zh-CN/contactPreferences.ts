// The optional reply e-mail dialog.

export const contactPreferences = {
  title: '可选的回复邮箱',
  intro:
    '此项为可选。保存邮箱后，Harrowmint 可以回复功能投票、在反馈不清楚时跟进，或就真正重要的事项联系您。我们不会发送垃圾邮件。',
  options: {
    importantOnly: {
      label: '仅限非常重要的事项',
      description: '我的邮箱仅用于回复反馈或投票、与账户相关的关键问题，或真正重要的少量产品通知。',
    },
    occasionalUpdates: {
      label: '可以偶尔接收 Harrowmint 动态',
      description: '可以就反馈和投票回复我，在有充分理由时也可以偶尔发送产品或发布相关邮件。',
    },
    doNotShare: {
      label: '不提供邮箱地址',
      description: '完全跳过邮箱。您可能会错过日后的投票跟进、有关反馈的澄清问题，或少量的版本发布通知。',
    },
  },
  status: {
    invalidEmail: '请输入有效的邮箱地址，或选择“不提供邮箱地址”。',
    sharing: '此邮箱可转入日后由 Harrowmint 托管的投票页面，并在反馈中用作默认回复地址。',
    notSharing: '不会存储任何邮箱。这能保护隐私，但您可能会错过日后的投票回复、澄清问题或少量发布说明。',
  },
  actions: {
    doNotShare: '不提供邮箱',
    save: '保存偏好',
  },
  notifications: {
    invalidEmail: '请添加有效的回复邮箱；如果想跳过此项，请选择“不提供邮箱地址”。',
    saved: '已为此安装保存联系偏好。',
  },
};
