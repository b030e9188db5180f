// Hindi texts of the secretVault family: the Quick Secrets panel of the left dock.

export const secretVault = {
  title: 'त्वरित सीक्रेट',
  header: {
    showAddForm: 'सीक्रेट जोड़ें',
    showAddFormLabel: 'सीक्रेट जोड़ें',
    hideAddForm: 'जोड़ने का फ़ॉर्म छिपाएँ',
    hideAddFormLabel: 'सीक्रेट जोड़ने का फ़ॉर्म छिपाएँ',
    lock: 'तिजोरी लॉक करें',
    lockLabel: 'सीक्रेट तिजोरी लॉक करें',
    lockedIcon: 'सीक्रेट तिजोरी लॉक है',
  },
  autoLock: {
    manual: 'केवल मैन्युअल लॉक',
    minutes: 'ऑटो-लॉक {{minutes}} मिनट',
  },
  setup: {
    note: 'पासवर्ड या ऐसे अन्य टेक्स्ट के लिए एक स्थानीय एन्क्रिप्टेड तिजोरी बनाएँ जिसे आप जल्दी चिपकाना चाहते हैं। यह आपके अनलॉक कोड से AES-256-GCM कुंजी बनाने के लिए PBKDF2-SHA-256 का उपयोग करती है। छोटे PIN की तुलना में पासफ़्रेज़ अधिक सुरक्षित है।',
    chooseCode: 'अनलॉक कोड चुनें',
    confirmCode: 'अनलॉक कोड की पुष्टि करें',
    create: 'तिजोरी बनाएँ',
    mismatch: 'अनलॉक कोड अभी मेल नहीं खाते।',
  },
  locked: {
    note: 'सहेजा गया सीक्रेट सक्रिय टर्मिनल में चिपकाने के लिए तिजोरी अनलॉक करें।',
    code: 'अनलॉक कोड',
    unlock: 'तिजोरी अनलॉक करें',
  },
  unlocked: {
    empty: 'अभी तक कोई सीक्रेट सहेजा नहीं गया। एक जोड़ने के लिए + बटन का उपयोग करें; जब तक आप तिजोरी फिर से अनलॉक नहीं करते, वह एन्क्रिप्टेड रहेगा।',
    pasteEnter: 'चिपकाएँ + Enter',
    pasteOnly: 'केवल चिपकाएँ',
    delete: 'सीक्रेट {{label}} हटाएँ',
  },
  form: {
    label: 'लेबल',
    labelPlaceholder: 'prod sudo',
    secret: 'सीक्रेट टेक्स्ट',
    secretPlaceholder: 'टर्मिनल में टाइप करने के लिए सटीक टेक्स्ट चिपकाएँ',
    sendEnter: 'चिपकाने के बाद Enter दबाएँ',
    add: 'सीक्रेट जोड़ें',
  },
};
