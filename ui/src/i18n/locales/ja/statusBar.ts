// Texts of the status bar.

export const statusBar = {
  renderer: {
    button: 'レンダラー: {{renderer}}',
    inactive: '非アクティブ',
    choose: 'ターミナルのレンダラーを選択',
    preference: 'レンダラーの設定',
    webglPreferred: 'WebGL を優先',
    canvasOnly: 'Canvas のみ',
    domMode: 'DOM モード',
    domUnavailable: 'xterm.js 5.5 では、DOM をレンダラーモードとして選択できません。',
  },
  gpu: {
    on: 'GPU オン',
    fallback: 'GPU フォールバック',
    off: 'GPU オフ',
  },
  links: 'リンク オン',
  gradient: 'グラデーション',
  tabPosition: 'タブ {{current}}/{{total}}',
  layout_other: 'レイアウト {{count}} ペイン',
  perf: '性能 F{{fitCount}}/{{averageFitMs}}ms S{{snapshotCount}}/{{averageSnapshotMs}}ms O{{outputKb}}KB L{{layoutSyncCount}}',
  zoom: {
    out: 'ターミナルの文字を縮小',
    in: 'ターミナルの文字を拡大',
    reset: 'ターミナルの文字サイズをリセット',
  },
  aiDebug: 'AI デバッグ',
  feedback: 'フィードバック',
  agent: {
    button: 'エージェント手順',
    tooltip: 'エージェント CLI の手順をクリップボードにコピー',
    copied: 'エージェントの手順をクリップボードにコピーしました。',
    copiedPartly: 'エージェントの手順をコピーしましたが、自動化ヘルパーの 1 つがまだ利用できません。',
    failed: 'エージェントの手順をコピーできませんでした。',
  },
  aiHelp: 'AI ヘルプ',
  share: '共有',
};
