// What an AI Help reply may ask the terminal to do: type or run one command, or press one
// control key. Each action is rated by a rule table; risky ones open a review first.

export const CONTROL_NAMES = ['ctrl+c', 'ctrl+d', 'ctrl+z', 'enter', 'tab', 'escape', 'up', 'down', 'right', 'left'] as const;
export type ControlName = (typeof CONTROL_NAMES)[number];

export interface AssistantAction {
  label: string;
  kind: 'command' | 'control';
  command?: string;
  control?: ControlName;
  description?: string;
  sendEnter?: boolean;
}

export type RiskLevel = 'safe' | 'caution' | 'danger';

export interface RiskAssessment {
  level: RiskLevel;
  summary: string;
  requiresApproval: boolean;
}

const CONTROLS: Record<ControlName, { input: string; caption: string }> = {
  'ctrl+c': { input: '\x03', caption: 'Ctrl+C' },
  'ctrl+d': { input: '\x04', caption: 'Ctrl+D' },
  'ctrl+z': { input: '\x1a', caption: 'Ctrl+Z' },
  enter: { input: '\r', caption: 'Enter' },
  tab: { input: '\t', caption: 'Tab' },
  escape: { input: '\x1b', caption: 'Escape' },
  up: { input: '\x1b[A', caption: 'Arrow Up' },
  down: { input: '\x1b[B', caption: 'Arrow Down' },
  right: { input: '\x1b[C', caption: 'Arrow Right' },
  left: { input: '\x1b[D', caption: 'Arrow Left' },
};

function controlOf(action: AssistantAction): { input: string; caption: string } | undefined {
  return action.control !== undefined && Object.hasOwn(CONTROLS, action.control) ? CONTROLS[action.control] : undefined;
}

// C0 controls (tab and line feed included: a command is one line), DEL and C1 controls. A
// command carrying one would act as a key press the review never showed (Ctrl+O runs the line
// in bash), so such a command is never written.
const CONTROL_CHARACTERS = /[\u0000-\u001f\u007f-\u009f]/;

export function hasControlCharacters(text: string): boolean {
  return CONTROL_CHARACTERS.test(text);
}

const FENCE_LANGUAGE = /^```(?:bash|sh|zsh|shell|powershell|pwsh|cmd)?\s*/i;

const POWERSHELL_PROMPT = /^PS(?: [^>]*)?>\s*/i;
const LIST_MARKER = /^(?:[-*]|\d+[.)])\s+/;
// A "$" or "#" prompt is a mark with white space after it: "$HOME/bin/x", "$(cmd)", "${VAR}" and
// "#!" are the command itself. A leading ">" is a redirection ("> file" empties the file), so it stays.
const PROMPT_MARK = /^[$#](?:\s+|$)/;
// A line that already ends in a way the next command may follow with a space alone.
const ENDS_COMMAND = /(?:;|&|\|)$/;

/**
 * A model's command text as one line: fences, list markers and prompts removed. Lines joined
 * by a trailing backslash are one command; a line that carried a list marker or a prompt is a
 * command of its own, run after the one before it ("; "); other lines go on the line before.
 */
export function normalizeCommandText(text: string): string {
  const stripped = text.replace(FENCE_LANGUAGE, '').replace(/\s*```\s*$/, '');
  let command = '';
  for (const raw of stripped.replace(/\r\n/g, '\n').replace(/\r/g, '\n').split('\n')) {
    let line = raw.trimStart();
    let marked = false;
    for (const mark of [LIST_MARKER, POWERSHELL_PROMPT, PROMPT_MARK]) {
      const found = mark.exec(line);
      if (!found) continue;
      line = line.slice(found[0].length).trimStart();
      marked = true;
    }
    line = line.trim();
    if (line === '') continue;
    if (command === '') command = line;
    else if (/(?:^|[^\\])\\$/.test(command)) command = `${command.slice(0, -1).trimEnd()} ${line}`;
    else command += marked && !ENDS_COMMAND.test(command) ? `; ${line}` : ` ${line}`;
  }
  command = command.replace(/\s+/g, ' ').trim();
  return hasControlCharacters(command) ? '' : command;
}

// Commands the first rules of each level miss that are plainly not safe: recursive forced removal
// with its flags reordered, split or spelled out, writes to a block device, and commands that
// delete, wipe or empty files or overwrite a remote's history. `[^;&|]*` stays within one command.
const RECURSIVE_FLAG = '\\s(?:-[a-z]*r[a-z]*|--recursive)(?=\\s|$)';
const FORCE_FLAG = '\\s(?:-[a-z]*f[a-z]*|--force)(?=\\s|$)';

// Every danger rule is tried before any caution rule, so "sudo" or a redirection never hides a
// command that destroys data; within a level the first match gives the summary.
const DANGER_RULES: [RegExp, string][] = [
  [/\brm\s+-rf\b/i, 'This command can recursively and forcefully delete files.'],
  [
    /\bremove-item\b[\s\S]*\s-(?:recurse\b[\s\S]*\s-force|force\b[\s\S]*\s-recurse)\b/i,
    'This command can recursively and forcefully delete files.',
  ],
  [/\b(?:mkfs|format|diskpart|shutdown|reboot|poweroff)\b/i, 'This command can disrupt or destroy system state.'],
  [
    new RegExp(`\\brm\\b(?=[^;&|]*${RECURSIVE_FLAG})(?=[^;&|]*${FORCE_FLAG})`, 'i'),
    'This command can recursively and forcefully delete files.',
  ],
  [
    /\bof=\/dev\/(?!(?:null|zero|stdout|stderr|tty)(?=\s|$)|fd\/)|\b(?:mke2fs|mkswap|wipefs|blkdiscard)\b/i,
    'This command writes straight to a disk or device and can destroy its data.',
  ],
];

const CAUTION_RULES: [RegExp, string][] = [
  [/\bsudo\b|\bdoas\b/i, 'This command requests elevated privileges.'],
  [/\bgit\s+(?:reset|clean|checkout\s+--|restore\s+--)\b/i, 'This command can discard or rewrite working tree changes.'],
  [
    /\bdocker\s+(?:rm|rmi|stop|kill|compose\s+down|system\s+prune)\b/i,
    'This command can stop or remove containers, images, or other Docker state.',
  ],
  [
    /\b(?:apt|apt-get|yum|dnf|pacman|winget|brew|choco)\s+(?:install|remove|upgrade|uninstall)\b/i,
    'This command changes installed software on the system.',
  ],
  [/\b(?:npm|pnpm|yarn|bun)\s+(?:install|add|remove|update|upgrade)\b/i, 'This command changes project dependencies or lockfiles.'],
  [/\b(?:mv|move-item|copy-item|cp|set-content|add-content|out-file|tee)\b/i, 'This command can create, overwrite, or move files.'],
  [
    /\b(?:chmod|chown|icacls|takeown|taskkill|kill|reg|sc|netsh|kubectl\s+(?:apply|delete))\b/i,
    'This command can alter system, process, or infrastructure state.',
  ],
  [/[>|]{1,2}\s*\S/i, 'This command writes or appends output to a file or stream.'],
  [/\bfind\b[^;&|]*\s-delete(?=\s|$)|\b(?:shred|truncate)\b/i, 'This command can delete, wipe or empty files.'],
  [
    /\bgit\b[^;&|]*\spush\b[^;&|]*\s(?:--force(?:-with-lease|-if-includes)?(?:=\S*)?|-[a-z]*f[a-z]*)(?=\s|$)/i,
    'This command can overwrite history on the remote repository.',
  ],
];

/** The level of the first danger or caution rule that a command text matches, else null. */
export function commandRiskLevel(command: string): 'danger' | 'caution' | null {
  return matchRule(command)?.level ?? null;
}

function matchRule(command: string): { level: 'danger' | 'caution'; summary: string } | null {
  for (const [rules, level] of [
    [DANGER_RULES, 'danger'],
    [CAUTION_RULES, 'caution'],
  ] as const) {
    for (const [pattern, summary] of rules) if (pattern.test(command)) return { level, summary };
  }
  return null;
}

export function assessActionRisk(action: AssistantAction): RiskAssessment {
  if (action.kind === 'control') {
    if (action.control === 'enter') {
      return { level: 'caution', summary: 'Pressing Enter can execute text that is already sitting in the terminal.', requiresApproval: true };
    }
    if (action.control === 'ctrl+d' || action.control === 'ctrl+z') {
      return {
        level: 'caution',
        summary: 'This control action can change the state of the current process or shell session.',
        requiresApproval: true,
      };
    }
    return { level: 'safe', summary: 'This control action does not directly run a shell command.', requiresApproval: false };
  }
  if (!action.sendEnter) {
    return { level: 'safe', summary: 'This only types the command into the terminal. It does not execute it yet.', requiresApproval: false };
  }
  const rule = matchRule(action.command ?? '');
  if (rule) return { ...rule, requiresApproval: true };
  return { level: 'safe', summary: 'This will run a single shell command in the active terminal.', requiresApproval: true };
}

export function actionRequiresApproval(action: AssistantAction, fullPermissionsMode: boolean): boolean {
  return fullPermissionsMode ? false : assessActionRisk(action).requiresApproval;
}

export function actionPreviewText(action: AssistantAction): string {
  if (action.kind === 'control') return controlOf(action)?.caption ?? action.control ?? '';
  return action.command ?? '';
}

/** The text to write for the action, or null when it has none that may be written. */
export function actionInputBytes(action: AssistantAction): string | null {
  if (action.kind === 'control') return controlOf(action)?.input ?? null;
  const command = (action.command ?? '').trim();
  if (!command || hasControlCharacters(command)) return null;
  return action.sendEnter ? `${command}\r` : command;
}

export type ActionCaption = 'review' | 'trigger' | 'runNow' | 'reviewAndRun' | 'send';

/** The caption (its text key) of the action's button in a reply. */
export function actionButtonCaption(action: AssistantAction, fullPermissionsMode: boolean): ActionCaption {
  if (action.kind === 'control') return actionRequiresApproval(action, fullPermissionsMode) ? 'review' : 'trigger';
  if (action.sendEnter) return fullPermissionsMode ? 'runNow' : 'reviewAndRun';
  return 'send';
}
