// Hindi texts of the presetBar family: the preset bars, their dialog and the left dock.

export const presetBar = {
  add: 'नया प्रीसेट जोड़ें',
  actions: {
    open: 'प्रीसेट {{label}} की कार्रवाइयाँ खोलें',
    run: 'प्रीसेट चलाएँ',
    edit: 'प्रीसेट संपादित करें',
    delete: 'प्रीसेट हटाएँ',
  },
  panel: {
    show: 'पैनल दिखाएँ',
    hide: 'पैनल छिपाएँ',
  },
  dock: {
    show: 'प्रीसेट पैनल दिखाएँ',
  },
  dialog: {
    addTitle: 'प्रीसेट जोड़ें',
    editTitle: 'प्रीसेट संपादित करें',
    label: 'लेबल',
    labelPlaceholder: 'जैसे Prod',
    command: 'कमांड',
    commandPlaceholder: 'जैसे ssh deploy@prod.example.com या npm run build',
    sendEnter: 'टाइप करने के बाद Enter भेजें',
    sendEnterNote: 'बंद होने पर प्रीसेट केवल टेक्स्ट टाइप करता है और उसे सबमिट नहीं करता।',
    cancel: 'रद्द करें',
    add: 'जोड़ें',
    save: 'सहेजें',
  },
};
