// Product name, window titles and the words dialogs share.

export const appName = 'Harrowmint';

export const windowTitle = {
  main: 'Harrowmint',
  assistant: 'AI Help',
  settings: 'Settings',
};

export const common = {
  continue: 'Continue',
  systemDefault: 'System default',
  loading: 'Loading...',
  cancel: 'Cancel',
  save: 'Save',
  send: 'Send',
  category: 'Category',
  replyEmail: 'Reply email',
  message: 'Message',
};
