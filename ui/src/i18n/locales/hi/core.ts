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
    'Harrowmint डिफ़ॉल्ट सेटिंग्स के साथ शुरू हुआ, क्योंकि {{path}} पढ़ी नहीं जा सकी ({{error}})। कुछ भी नहीं खोया है: जब आपकी सेटिंग्स पहली बार सहेजी जाएँगी, तब वह फ़ाइल उनके पास config.json.unreadable-<समय> नाम से रखी जाएगी।',
  settingsKeptTitle: 'न पढ़ी जा सकने वाली सेटिंग्स फ़ाइल रखी गई',
  settingsKeptMessage:
    'आपकी सेटिंग्स सहेज दी गई हैं। जिस फ़ाइल को Harrowmint पढ़ नहीं सका, उसे {{path}} के रूप में रखा गया है।',
  settingsResetTitle: 'कुछ सेटिंग्स रीसेट की गईं',
  settingsResetMessage:
    '{{path}} में इन सेटिंग्स के मान गलत प्रकार के थे, इसलिए अब वे अपने डिफ़ॉल्ट मान इस्तेमाल करती हैं: {{members}}। जब आपकी सेटिंग्स पहली बार सहेजी जाएँगी, तब वह फ़ाइल उनके पास config.json.unreadable-<समय> नाम से रखी जाएगी।',
  settingsTooLargeTitle: 'सेटिंग्स सहेजने के लिए बहुत बड़ी हैं',
  settingsTooLargeMessage:
    '{{path}} उन 32 MiB से बड़ी है जिन्हें Harrowmint सहेज सकता है, इसलिए आपके बदलाव Harrowmint बंद होने तक इस्तेमाल होंगे, पर सहेजे नहीं जाएँगे।',
  openAssistantFailed: 'AI सहायता नहीं खुल सकी।',
  openSettingsFailed: 'सेटिंग्स नहीं खुल सकीं।',
  openWebPageFailed: 'वेब पेज नहीं खुल सका।',
  webPageAddressOnly: 'वेब पेज विंडो में केवल http और https पते खुलते हैं।',
  webPageTitle: 'वेब पेज',
  createWindowFailed: 'विंडो नहीं बनाई जा सकी: {{label}}',
};
