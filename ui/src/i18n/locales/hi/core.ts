// Product name, window titles and the words dialogs share, in Hindi.

export const appName = 'Harrowmint';

export const windowTitle = {
  main: 'Harrowmint',
  assistant: 'AI सहायता',
  settings: 'सेटिंग्स',
};

export const common = {
  continue: 'जारी रखें',
  systemDefault: 'सिस्टम डिफ़ॉल्ट',
  loading: 'लोड हो रहा है...',
  cancel: 'रद्द करें',
  save: 'सहेजें',
  send: 'भेजें',
  category: 'श्रेणी',
  replyEmail: 'जवाब के लिए ईमेल',
  message: 'संदेश',
  settingsNotSavedTitle: 'सेटिंग्स सहेजी नहीं गईं',
  settingsNotSavedMessage: 'आपकी सेटिंग्स सहेजी नहीं जा सकीं: {{error}}। Harrowmint आपके अगले बदलाव पर फिर से कोशिश करेगा।',
  settingsUnreadableTitle: 'सेटिंग्स पढ़ी नहीं जा सकीं',
  settingsUnreadableMessage:
    'Harrowmint डिफ़ॉल्ट सेटिंग्स का उपयोग कर रहा है, क्योंकि आपकी सेटिंग्स फ़ाइल पढ़ी नहीं जा सकी ({{error}})। आपकी फ़ाइल जैसी है वैसी ही छोड़ दी गई है और बदलाव सहेजे नहीं जाते।',
  openAssistantFailed: 'AI सहायता नहीं खुल सकी।',
  openSettingsFailed: 'सेटिंग्स नहीं खुल सकीं।',
  openWebPageFailed: 'वेब पेज नहीं खुल सका।',
  webPageAddressOnly: 'वेब पेज विंडो में केवल http और https पते खुलते हैं।',
  webPageTitle: 'वेब पेज',
  createWindowFailed: 'विंडो नहीं बनाई जा सकी: {{label}}',
};
