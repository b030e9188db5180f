// English texts of the secretVault family: the Quick Secrets panel of the left dock.

export const secretVault = {
  title: 'Quick Secrets',
  header: {
    showAddForm: 'Add secret',
    showAddFormLabel: 'Add secret',
    hideAddForm: 'Hide add form',
    hideAddFormLabel: 'Hide add secret form',
    lock: 'Lock vault',
    lockLabel: 'Lock secret vault',
    lockedIcon: 'Secret vault locked',
  },
  autoLock: {
    manual: 'Manual lock only',
    minutes: 'Auto-lock {{minutes}}m',
  },
  setup: {
    note: 'Create a local encrypted vault for passwords or other text you want to paste quickly. It uses PBKDF2-SHA-256 to derive an AES-256-GCM key from your unlock code. A passphrase is safer than a short PIN.',
    chooseCode: 'Choose unlock code',
    confirmCode: 'Confirm unlock code',
    create: 'Create vault',
    mismatch: 'Unlock codes do not match yet.',
  },
  locked: {
    note: 'Unlock the vault to paste a saved secret into the active terminal.',
    code: 'Unlock code',
    unlock: 'Unlock vault',
  },
  unlocked: {
    empty: 'No secrets saved yet. Use the + button to add one and it will stay encrypted until you unlock the vault again.',
    pasteEnter: 'paste + enter',
    pasteOnly: 'paste only',
    delete: 'Delete secret {{label}}',
  },
  form: {
    label: 'Label',
    labelPlaceholder: 'prod sudo',
    secret: 'Secret text',
    secretPlaceholder: 'Paste the exact text to type into the terminal',
    sendEnter: 'Press Enter after pasting',
    add: 'Add secret',
  },
};
