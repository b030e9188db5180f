// The settings window in Hindi. Each page keeps its texts under its own key.

import { fontsPage } from './fontsPage';
import { themesPage } from './themesPage';

export const settings = {
  tabs: {
    themes: 'थीम',
    appLook: 'ऐप का रूप',
    terminal: 'टर्मिनल',
    fonts: 'फ़ॉन्ट',
    layout: 'लेआउट',
    effects: 'इफ़ेक्ट',
    assistant: 'AI सहायता',
    advanced: 'उन्नत',
  },
  footer: {
    revertClose: 'पूर्ववत करें और बंद करें',
    saveClose: 'सहेजें और बंद करें',
  },
  localization: {
    heading: 'भाषा और क्षेत्र',
    note: 'चुनें कि Harrowmint अपनी प्रदर्शन भाषा कैसे तय करे। मौजूदा इंस्टॉल तब तक अपना वर्तमान व्यवहार बनाए रखते हैं, जब तक आप इसे यहाँ नहीं बदलते।',
    pickerLabel: 'प्रदर्शन भाषा',
    current: 'वर्तमान ऐप भाषा: {{language}}',
    detected: 'पहचानी गई सिस्टम भाषा: {{language}}',
    applyNote: 'बदलाव मुख्य विंडो, अलग की गई विंडो और नेटिव मेनू में तुरंत लागू होते हैं।',
  },
  themes: themesPage,
  fonts: fontsPage,
};
