// English texts of the statusBar family.

export const statusBar = {
  renderer: {
    button: 'Renderer: {{renderer}}',
    inactive: 'inactive',
    choose: 'Choose terminal renderer',
    preference: 'Renderer preference',
    webglPreferred: 'WebGL preferred',
    canvasOnly: 'Canvas only',
    domMode: 'DOM mode',
    domUnavailable: 'xterm.js 5.5 does not expose DOM as a selectable renderer mode.',
  },
  gpu: {
    on: 'GPU on',
    fallback: 'GPU fallback',
    off: 'GPU off',
  },
  links: 'Links on',
  gradient: 'Gradient',
  tabPosition: 'Tab {{current}} of {{total}}',
  layout_one: 'Layout {{count}} pane',
  layout_other: 'Layout {{count}} panes',
  perf: 'Perf F{{fitCount}}/{{averageFitMs}}ms S{{snapshotCount}}/{{averageSnapshotMs}}ms O{{outputKb}}KB L{{layoutSyncCount}}',
  zoom: {
    out: 'Zoom out terminal text',
    in: 'Zoom in terminal text',
    reset: 'Reset terminal text size',
  },
  aiDebug: 'AI Debug',
  feedback: 'Feedback',
  agent: {
    button: 'Agent Inst.',
    tooltip: 'Copy agent CLI instructions to the clipboard',
    copied: 'Agent instructions copied to the clipboard.',
    copiedPartly: 'Agent instructions copied, but one automation helper is still unavailable.',
    failed: 'Could not copy agent instructions.',
  },
  aiHelp: 'AI Help',
  share: 'Share',
};
