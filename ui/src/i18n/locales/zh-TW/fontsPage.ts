// The settings window's Fonts page.

export const fontsPage = {
  wholeApp: {
    heading: 'V5 全應用程式字型',
    useShell: '在整個應用程式中使用 Shell 介面字型',
    useAssistant: '在整個應用程式中使用 AI 協助字型',
    note: '將字型系列、Google 字型、字重、間距和文字轉換套用到 Shell、分頁、停駐區、設定、AI 協助和狀態列，同時保留各區域本身的大小。',
  },
  zones: {
    shell: 'Shell（介面）',
    tabs: '分頁',
    presetDock: '指令停駐區',
    settings: '設定對話框',
    assistant: 'AI 協助視窗',
    statusBar: '狀態列',
  },
  systemDefault: '（系統預設）',
  defaultMono: '（預設等寬）',
  bundledSuffix: '（內建）',
  systemSuffix: '（系統）',
  localSuffix: '（本機）',
  detectedSuffix: '（已偵測）',
  customStack: '自訂字型堆疊',
  fontStack: '字型堆疊',
  size: '大小',
  weight: '字重',
  boldWeight: '粗體字重',
  google: {
    heading: 'Google 字型',
    enable: '啟用 Google 字型載入',
    note: '預設為關閉。停用時，目前的主題會被限制為內建字型，下方的選擇器也只會顯示內建選項。',
  },
  terminal: {
    heading: '終端機字型',
    brightBold: '粗體文字使用亮色 ANSI 色彩',
    detecting: '正在檢查此字型有哪些字重的轉譯效果不同...',
    detected: '此應用程式中可能不同的字重：{{weights}}。這是依轉譯結果推測，並非作業系統的字型清單。',
    fileWeights: '此字型檔案的實際字重：{{weights}}。',
    files: '檔案：{{files}}。',
  },
};
