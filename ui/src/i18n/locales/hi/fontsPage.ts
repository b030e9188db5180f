// The settings window's Fonts page in Hindi.

export const fontsPage = {
  wholeApp: {
    heading: 'V5 पूरे ऐप के फ़ॉन्ट',
    useShell: 'पूरे ऐप में शेल UI फ़ॉन्ट का उपयोग करें',
    useAssistant: 'पूरे ऐप में AI सहायता फ़ॉन्ट का उपयोग करें',
    note: 'फ़ॉन्ट परिवार, Google फ़ॉन्ट, मोटाई, अंतराल और टेक्स्ट रूपांतरण को शेल, टैब, डॉक, सेटिंग्स, AI सहायता और स्टेटस बार में कॉपी करता है, जबकि हर क्षेत्र का अपना आकार बना रहता है।',
  },
  zones: {
    shell: 'शेल (UI)',
    tabs: 'टैब',
    presetDock: 'कमांड डॉक',
    settings: 'सेटिंग्स डायलॉग',
    assistant: 'AI सहायता विंडो',
    statusBar: 'स्टेटस बार',
  },
  systemDefault: '(सिस्टम डिफ़ॉल्ट)',
  defaultMono: '(डिफ़ॉल्ट मोनो)',
  bundledSuffix: ' (बंडल किया गया)',
  systemSuffix: ' (सिस्टम)',
  localSuffix: ' (स्थानीय)',
  detectedSuffix: ' (पहचाना गया)',
  customStack: 'कस्टम फ़ॉन्ट स्टैक',
  fontStack: 'फ़ॉन्ट स्टैक',
  size: 'आकार',
  weight: 'मोटाई',
  boldWeight: 'बोल्ड मोटाई',
  google: {
    heading: 'Google फ़ॉन्ट',
    enable: 'Google फ़ॉन्ट लोड करना चालू करें',
    note: 'डिफ़ॉल्ट रूप से बंद। बंद होने पर मौजूदा थीम को बंडल किए गए फ़ॉन्ट तक सीमित कर दिया जाता है और नीचे के चयनकर्ता केवल बंडल किए गए विकल्प दिखाते हैं।',
  },
  terminal: {
    heading: 'टर्मिनल फ़ॉन्ट',
    brightBold: 'बोल्ड टेक्स्ट चमकीले ANSI रंगों का उपयोग करता है',
    detecting: 'जाँचा जा रहा है कि इस फ़ॉन्ट की कौन-सी मोटाइयाँ अलग दिखती हैं...',
    detected: 'इस ऐप में संभवतः अलग दिखने वाली मोटाइयाँ: {{weights}}। यह रेंडरिंग पर आधारित अनुमान है, OS की फ़ॉन्ट सूची नहीं।',
    fileWeights: 'इस फ़ॉन्ट की फ़ाइलों में वास्तविक मोटाइयाँ: {{weights}}।',
    files: 'फ़ाइलें: {{files}}।',
  },
};
