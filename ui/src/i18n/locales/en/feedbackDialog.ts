// English texts of the feedbackDialog family: "Send Feedback" (the shared words Cancel,
// Send, Category, Reply email and Message are in common).

export const feedbackDialog = {
  title: 'Send Feedback',
  note: 'Send a bug report, complaint, idea, or feature request. This form does not attach terminal contents, commands, clipboard text, file paths, or secrets automatically. It only sends what you type here plus anonymous app metadata like version, OS, and locale. If you already shared a reply email on first run, it is used here as the default contact.',
  categories: {
    bugReport: 'Bug report',
    featureRequest: 'Feature request',
    uiIdea: 'UI idea',
    aiHelp: 'AI Help complaint or idea',
    performance: 'Performance issue',
    pricing: 'Pricing concern',
    other: 'Other complaint or idea',
  },
  messagePlaceholder: 'Tell me what went wrong, what you wish existed, or what you want changed.',
  unavailable: 'Feedback is temporarily unavailable because the feedback endpoint is not configured.',
  sent: 'Feedback sent. Thanks for the report or idea.',
  sendFailed: 'Could not send feedback right now.',
  errors: {
    notConfigured: 'Feedback endpoint is not configured right now.',
    emptyMessage: 'Add a message before sending feedback.',
    requestFailed: 'Feedback request failed with {{status}}.',
  },
};
