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
  settingsNotSavedTitle: 'Settings not saved',
  settingsNotSavedMessage: 'Your settings could not be saved: {{error}}. Harrowmint tries again with your next change.',
  settingsUnreadableTitle: 'Settings could not be read',
  settingsUnreadableMessage:
    'Harrowmint is using default settings because your settings file could not be read ({{error}}). Your file is left as it is and changes are not saved.',
  openAssistantFailed: 'Could not open AI Help.',
  openSettingsFailed: 'Could not open Settings.',
  openWebPageFailed: 'Could not open web page.',
  webPageAddressOnly: 'Only http and https addresses open in a web page window.',
  webPageTitle: 'Web Page',
  createWindowFailed: 'Failed to create window: {{label}}',
};
