// The settings window's Fonts page.

export const fontsPage = {
  wholeApp: {
    heading: 'V5 アプリ全体のフォント',
    useShell: 'シェル UI のフォントをアプリ全体で使用',
    useAssistant: 'AI ヘルプのフォントをアプリ全体で使用',
    note: 'フォントファミリー、Google フォント、ウェイト、字間、テキスト変換を、シェル、タブ、ドック、設定、AI ヘルプ、ステータスバーにコピーします。各領域のサイズはそのまま保持されます。',
  },
  zones: {
    shell: 'シェル（UI）',
    tabs: 'タブ',
    presetDock: 'コマンドドック',
    settings: '設定ダイアログ',
    assistant: 'AI ヘルプウインドウ',
    statusBar: 'ステータスバー',
  },
  systemDefault: '（システムのデフォルト）',
  defaultMono: '（デフォルトの等幅）',
  bundledSuffix: '（同梱）',
  systemSuffix: '（システム）',
  localSuffix: '（ローカル）',
  detectedSuffix: '（検出）',
  customStack: 'カスタムフォントスタック',
  fontStack: 'フォントスタック',
  size: 'サイズ',
  weight: 'ウェイト',
  boldWeight: '太字のウェイト',
  google: {
    heading: 'Google フォント',
    enable: 'Google フォントの読み込みを有効にする',
    note: 'デフォルトではオフです。無効の場合、現在のテーマは同梱フォントに制限され、下のセレクターにも同梱の選択肢だけが表示されます。',
  },
  terminal: {
    heading: 'ターミナルのフォント',
    brightBold: '太字のテキストに明るい ANSI カラーを使用',
    detecting: 'このフォントでどのウェイトの表示が異なるかを確認しています...',
    detected: 'このアプリで区別できると思われるウェイト: {{weights}}。これは表示に基づく推定であり、OS のフォント一覧ではありません。',
    fileWeights: 'このフォントのファイルの実際のウェイト: {{weights}}。',
    files: 'ファイル: {{files}}。',
  },
};
