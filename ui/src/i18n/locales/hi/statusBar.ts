// Hindi texts of the statusBar family.

export const statusBar = {
  renderer: {
    button: 'रेंडरर: {{renderer}}',
    inactive: 'निष्क्रिय',
    choose: 'टर्मिनल रेंडरर चुनें',
    preference: 'रेंडरर वरीयता',
    webglPreferred: 'WebGL को प्राथमिकता',
    canvasOnly: 'केवल Canvas',
    domMode: 'DOM मोड',
    domUnavailable: 'xterm.js 5.5 में DOM को चुनने योग्य रेंडरर मोड के रूप में उपलब्ध नहीं कराया गया है।',
  },
  gpu: {
    on: 'GPU चालू',
    fallback: 'GPU विकल्प',
    off: 'GPU बंद',
  },
  links: 'लिंक चालू',
  gradient: 'ग्रेडिएंट',
  tabPosition: 'टैब {{current}} / {{total}}',
  layout_one: 'लेआउट: {{count}} पैनल',
  layout_other: 'लेआउट: {{count}} पैनल',
  perf: 'Perf F{{fitCount}}/{{averageFitMs}}ms S{{snapshotCount}}/{{averageSnapshotMs}}ms O{{outputKb}}KB L{{layoutSyncCount}}',
  zoom: {
    out: 'टर्मिनल टेक्स्ट छोटा करें',
    in: 'टर्मिनल टेक्स्ट बड़ा करें',
    reset: 'टर्मिनल टेक्स्ट का आकार रीसेट करें',
  },
  aiDebug: 'AI डीबग',
  feedback: 'फ़ीडबैक',
  agent: {
    button: 'एजेंट निर्देश',
    tooltip: 'एजेंट CLI निर्देश क्लिपबोर्ड पर कॉपी करें',
    copied: 'एजेंट निर्देश क्लिपबोर्ड पर कॉपी हो गए।',
    copiedPartly: 'एजेंट निर्देश कॉपी हो गए, लेकिन एक ऑटोमेशन सहायक अभी भी उपलब्ध नहीं है।',
    failed: 'एजेंट निर्देश कॉपी नहीं हो सके।',
  },
  aiHelp: 'AI सहायता',
  share: 'साझा करें',
};
