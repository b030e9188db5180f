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
    'Harrowmint started with default settings because {{path}} could not be read ({{error}}). Nothing is lost: when your settings are first saved, that file is kept beside them as config.json.unreadable-<time>.',
  settingsKeptTitle: 'Unreadable settings file kept',
  settingsKeptMessage: 'Your settings are saved. The file Harrowmint could not read was kept as {{path}}.',
  settingsResetTitle: 'Some settings were reset',
  settingsResetMessage:
    'These settings in {{path}} had values of the wrong type and now use their defaults: {{members}}. When your settings are first saved, that file is kept beside them as config.json.unreadable-<time>.',
  settingsTooLargeTitle: 'Settings too large to save',
  settingsTooLargeMessage:
    '{{path}} is larger than the 32 MiB Harrowmint can save, so your changes are used until Harrowmint quits but not saved.',
  openAssistantFailed: 'Could not open AI Help.',
  openSettingsFailed: 'Could not open Settings.',
  openWebPageFailed: 'Could not open web page.',
  webPageAddressOnly: 'Only http and https addresses open in a web page window.',
  webPageTitle: 'Web Page',
  createWindowFailed: 'Failed to create window: {{label}}',
};
