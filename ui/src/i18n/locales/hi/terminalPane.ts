// Hindi texts of the terminalPane family.

export const terminalPane = {
  spawnFailed: '[प्रोसेस शुरू नहीं हो सकी: {{error}}]',
  processExited: '[प्रोसेस समाप्त हुई]',
  menu: {
    label: 'टर्मिनल कार्रवाइयाँ',
    copy: 'कॉपी करें',
    paste: 'चिपकाएँ',
    pasteSlowly: 'धीरे-धीरे चिपकाएँ',
    close: 'टर्मिनल बंद करें',
  },
  close: {
    label: 'टर्मिनल {{title}} बंद करें',
    tooltip: 'टर्मिनल बंद करें',
    lastTab: 'कम से कम एक टर्मिनल खुला रहना चाहिए',
  },
};
