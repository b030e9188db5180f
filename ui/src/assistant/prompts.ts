// The two texts every AI Help request is made of: the system prompt (role, rules and the
// reply format) and the tagged user prompt (question, mode, recent chat, agent state and
// terminal context), plus the request record and the debug snapshot built from them.

import type { AssistantCompletionRequest } from '../backend/types';
import type { AssistantSettings } from '../config/types';
import { checkCompletionSettings } from '../services/providers';
import type { TerminalContextSnapshot } from './windowBridge';

export type AssistantMode = 'chat' | 'explain-output' | 'suggest-commands';

export interface AgentPromptState {
  enabled: true;
  originalGoal: string;
  executedSteps: number;
  maxSteps: number;
  lastActionPreview: string | null;
  lastSettleOutcome: 'settled' | 'timeout' | null;
  longerTaskModeEnabled: boolean;
}

/** The terminal context a prompt carries; agent steps add what followed the last action. */
export type AssistantPromptContext = Pick<
  TerminalContextSnapshot,
  'tabTitle' | 'shell' | 'lastInput' | 'lastInputAt' | 'lastOutputAt' | 'capturedAt' | 'recentOutput'
> & {
  outputDeltaSinceLastAction?: string;
  lastActionPreview?: string | null;
  lastActionSettleOutcome?: 'settled' | 'timeout' | null;
};

export interface PromptConversationEntry {
  role: string;
  text: string;
  mode: string;
  createdAt?: number;
}

export interface AssistantDebugSnapshot {
  requestId: string;
  createdAt: number;
  provider: string;
  endpoint: string;
  model: string;
  temperature: number;
  streaming: true;
  includeTerminalContext: boolean;
  terminalContext: AssistantPromptContext | null;
  requestMessages: { role: 'system' | 'user'; content: string }[];
  uiConversation: { role: string; text: string; mode: string; createdAt: number }[];
  rawResponse: string;
  renderedResponse: string;
  responseModel: string | null;
  error: string | null;
}

export function escapeXml(text: string | null | undefined): string {
  return (text ?? '').replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

function element(name: string, content: string | number | null | undefined): string {
  return `<${name}>${escapeXml(content === null || content === undefined ? '' : String(content))}</${name}>`;
}

const SHELL_ACTION_EXAMPLE = JSON.stringify({
  label: 'short button label',
  kind: 'command',
  command: 'single command to send to the terminal',
  description: 'why to run it',
  sendEnter: false,
});
const CONTROL_ACTION_EXAMPLE = JSON.stringify({
  label: 'Interrupt running program',
  kind: 'control',
  control: 'ctrl+c',
  description: 'Sends Ctrl+C to the active terminal',
});

const SYSTEM_LINES = [
  '<role>AI Help inside the Harrowmint terminal emulator</role>',
  '<behavior>',
  '- Be practical, concise, and safe.',
  '- Prefer read-only or low-risk diagnostic commands before destructive ones.',
  '- Match command syntax to the active shell shown in context. If the shell is PowerShell or pwsh, use valid PowerShell syntax instead of Bash syntax.',
  '- Prefer one strong shell-native command over several fragile commands when one command can solve the task.',
  '- Prefer single-line commands. Avoid multiline commands unless the shell genuinely requires them.',
  '- Do not include shell prompts like $, #, >, or PS> inside command strings.',
  '- When suggesting commands, explain what they do in plain language.',
  '- Recent terminal output often echoes the last command the user typed. Treat that as normal shell behavior unless the context shows a real duplicate execution or repeated error.',
  '- If the user wants a terminal key or control combo like Ctrl+C, use a structured control action instead of suggesting a shell command that tries to emulate it.',
  '- Ignore terminal control-code artifacts or ANSI escape remnants if any appear in the supplied context.',
  '- Treat a quiet terminal observation as only a pause in output, not proof that the process finished.',
  '</behavior>',
  '<available_actions>',
  '- command: type or run one shell command in the active terminal.',
  '- control: send one terminal control key such as Ctrl+C.',
  '- No hidden tools are available. You cannot inspect files, browse, or run commands yourself except by returning an action for Harrowmint to review and execute.',
  '</available_actions>',
  '<response_contract>',
  'Respond with XML tags and no markdown fences:',
  '<answer>plain text answer for the user</answer>',
  '<commands>[]</commands>',
  'For a shell action, put this JSON object or an array of these objects inside <commands>:',
  SHELL_ACTION_EXAMPLE,
  'For a control action, use this shape:',
  CONTROL_ACTION_EXAMPLE,
  'Supported control values are: ctrl+c, ctrl+d, ctrl+z, enter, tab, escape, up, down, left, right.',
  'Prefer exactly 1 action when possible. Return at most 2 items, ordered by use.',
  'Return [] inside <commands> when no action is appropriate.',
  'If you mention a concrete shell command in the answer, include that same command in <commands> too.',
  'Keep each command as a single runnable command string, not prose.',
  'Set sendEnter to true only when the button should execute the command instead of only typing it.',
  '</response_contract>',
];

const AGENT_LINES = [
  '<agent_mode>',
  '- Agent mode is enabled for this request.',
  '- Work iteratively and choose only the single best next action for the task.',
  '- Assume approved runnable actions will be executed and you may receive another turn with fresh terminal context.',
  '- In agent mode, return at most 1 action inside <commands>.',
  '- In agent mode, if you return a shell command, set sendEnter to true so the user can review and run it.',
  '- If the task is complete, blocked on a human decision, or better answered without running anything, return [] inside <commands>.',
  '- Do not front-load a long plan as commands. Use the answer text to explain what you are doing, then propose only the next step.',
  '</agent_mode>',
];

const LONGER_TASK_LINES = [
  '<longer_task_mode>',
  '- Longer task mode is enabled.',
  '- Bias toward carrying the multi-step task forward with fewer clarification questions when the next step is reasonably clear from the terminal context.',
  '- Prefer action over extra planning, and only stop to ask the user when a real decision, secret, or ambiguous fork blocks progress.',
  '</longer_task_mode>',
];

export function buildSystemPrompt(agentState: AgentPromptState | null): string {
  const lines = [...SYSTEM_LINES];
  if (agentState) {
    lines.push(...AGENT_LINES);
    if (agentState.longerTaskModeEnabled) lines.push(...LONGER_TASK_LINES);
  }
  return lines.join('\n');
}

const MODE_INSTRUCTIONS: Record<string, string> = {
  'explain-output':
    'Focus on explaining the current terminal output and what it likely means. Do not suggest commands unless the user explicitly asked for one. Return [] inside <commands>.',
  'suggest-commands': 'Focus on suggesting the next few safe commands the user can run.',
};
const DEFAULT_INSTRUCTION = "Answer the user's question and include commands only when they would genuinely help.";

function observationName(outcome: string | null | undefined): string {
  if (outcome === 'settled') return 'quiet-after-output';
  if (outcome === 'timeout') return 'still-running-or-noisy';
  return 'none';
}

const CHAT_TEXT_LIMIT = 320;
const CHAT_HISTORY_ENTRIES = 6;

function conversationBlock(conversation: readonly PromptConversationEntry[], question: string): string | null {
  const entries: { role: string; mode: string; text: string }[] = [];
  for (const message of conversation) {
    let text = message.text.replace(/\s+/g, ' ').trim();
    if (text.length > CHAT_TEXT_LIMIT) text = `${text.slice(0, CHAT_TEXT_LIMIT - 1).trimEnd()}...`;
    if (text) entries.push({ role: message.role, mode: message.mode, text });
  }
  const last = entries[entries.length - 1];
  if (last && last.role === 'user' && last.text === question) entries.pop();
  const kept = entries.slice(-CHAT_HISTORY_ENTRIES);
  if (kept.length === 0) return null;
  return [
    '<conversation>',
    ...kept.map((e) => `<message role="${e.role}" mode="${e.mode}">${escapeXml(e.text)}</message>`),
    '<note>Use this recent chat history only when it changes how you interpret the newest user question.</note>',
    '</conversation>',
  ].join('\n');
}

function agentBlock(state: AgentPromptState): string {
  return [
    '<agent_state>',
    element('original_task', state.originalGoal.trim()),
    element('completed_approved_steps', state.executedSteps),
    element('max_approved_steps', state.maxSteps),
    element('last_approved_action', state.lastActionPreview),
    element('last_observation_status', observationName(state.lastSettleOutcome)),
    element('longer_task_mode', state.longerTaskModeEnabled ? 'enabled' : 'disabled'),
    '<instruction>Choose the single best next step based on the latest terminal context.</instruction>',
    '<instruction>If the task is already done, say that clearly and return [] inside &lt;commands&gt;.</instruction>',
    state.longerTaskModeEnabled
      ? '<instruction>In longer task mode, keep momentum and ask fewer clarification questions unless a real blocker appears.</instruction>'
      : '<instruction>Ask for clarification when a real blocker or decision is missing.</instruction>',
    '</agent_state>',
  ].join('\n');
}

/** The PowerShell project's releases page, as its start-up banner prints it. */
export const POWERSHELL_RELEASES_URL = 'https://aka.ms/PowerShell-Release';

function isBannerLine(line: string): boolean {
  const lower = line.trim().toLowerCase();
  return (
    /^powershell\s+\d+(?:\.\d+){1,3}\s*$/i.test(line.trim()) ||
    lower.startsWith('a new powershell stable release is available:') ||
    lower.startsWith('upgrade now, or check out the release page at:') ||
    lower.startsWith(POWERSHELL_RELEASES_URL.toLowerCase())
  );
}

/** Output as the prompt carries it: line ends unified, trailing blanks and PowerShell banners gone. */
export function cleanOutputForPrompt(text: string): string {
  const lines = text
    .replace(/\r\n/g, '\n')
    .replace(/\r/g, '\n')
    .split('\n')
    .map((line) => line.replace(/\s+$/, ''));
  let start = 0;
  while (start < lines.length && (lines[start] === '' || isBannerLine(lines[start]!))) start += 1;
  return lines
    .slice(start)
    .join('\n')
    .replace(/\n{4,}/g, '\n\n\n')
    .trim();
}

function cdataSafe(text: string): string {
  return text.replace(/\]\]>/g, ']]]]><![CDATA[>');
}

/** "just now", "1 second ago", "{n} seconds ago" or "unknown", seen from `from`. */
export function ageText(time: number | null | undefined, from: number): string {
  if (typeof time !== 'number' || !Number.isFinite(time) || time <= 0) return 'unknown';
  const n = Math.max(0, Math.round((from - time) / 1000));
  if (n === 0) return 'just now';
  if (n === 1) return '1 second ago';
  return `${n} seconds ago`;
}

function terminalContextBlock(context: AssistantPromptContext): string {
  const captured = Number.isFinite(context.capturedAt) && context.capturedAt > 0 ? context.capturedAt : Date.now();
  const lines = [
    '<terminal_context>',
    element('tab_title', context.tabTitle || '(unknown)'),
    element('shell', context.shell || '(unknown)'),
    element('captured_at', new Date(captured).toISOString()),
    element('last_input_age', ageText(context.lastInputAt, captured)),
    element('last_output_age', ageText(context.lastOutputAt, captured)),
  ];
  const lastInput = context.lastInput ?? '';
  if (lastInput.trim() && !(context.recentOutput ?? '').includes(lastInput.trim())) {
    lines.push(element('last_input', lastInput));
  }
  if (context.lastActionPreview) {
    lines.push(element('last_approved_action', context.lastActionPreview));
    lines.push(element('last_action_observation', observationName(context.lastActionSettleOutcome)));
    lines.push(
      '<observation_note>quiet-after-output means no new terminal output was seen for a short quiet window. It does not prove the command exited or succeeded.</observation_note>',
    );
  }
  if (context.outputDeltaSinceLastAction) {
    const delta = cleanOutputForPrompt(context.outputDeltaSinceLastAction);
    lines.push(
      '<latest_action_delta priority="highest">',
      '<note>Use this delta as the strongest signal for the next agent step. If it is empty or only shows a prompt/banner, do not assume the last action completed successfully.</note>',
      `<output>${delta ? `<![CDATA[${cdataSafe(delta)}]]>` : '(no new terminal output captured after the last approved action)'}</output>`,
      '</latest_action_delta>',
    );
  }
  const recent = cleanOutputForPrompt(context.recentOutput ?? '');
  lines.push(
    '<full_recent_terminal_output priority="supporting" note="May include older shell banner text, prompts, and echoed commands. Do not treat this as the result of the latest action unless it also appears in latest_action_delta.">',
    recent ? cdataSafe(recent) : '(no recent output captured)',
    '</full_recent_terminal_output>',
    '</terminal_context>',
  );
  return lines.join('\n');
}

function commandRequirementsBlock(shell: string | null): string {
  return [
    '<command_requirements>',
    `- Any suggested command must run in this shell: ${shell ? escapeXml(shell) : 'current shell'}`,
    '- Prefer the simplest shell-native command that is likely to work on the first try.',
    '- If shell compatibility is uncertain, say so and suggest a safer diagnostic command first.',
    '- If the context shows no fresh output after an action, do not pretend the action succeeded; ask for review or suggest a diagnostic read.',
    '- If the latest observation is quiet-after-output, describe it as terminal output going quiet, not as command completion.',
    '</command_requirements>',
  ].join('\n');
}

export interface UserPromptInput {
  mode: string;
  question: string;
  includeTerminalContext: boolean;
  context: AssistantPromptContext | null;
  conversation: readonly PromptConversationEntry[];
  agentMode: AgentPromptState | null;
}

export function buildUserPrompt(input: UserPromptInput): string {
  const question = input.question.trim();
  const blocks = [
    '<request>',
    element('mode', input.mode),
    element('task', question),
    element('instructions', MODE_INSTRUCTIONS[input.mode] ?? DEFAULT_INSTRUCTION),
  ];
  const conversation = conversationBlock(input.conversation, question);
  if (conversation) blocks.push(conversation);
  if (input.agentMode) blocks.push(agentBlock(input.agentMode));
  if (input.includeTerminalContext && input.context) {
    blocks.push(terminalContextBlock(input.context), commandRequirementsBlock(input.context.shell));
  }
  blocks.push('</request>');
  return blocks.join('\n\n');
}

export interface AssistantRequestInput extends Omit<UserPromptInput, 'conversation'> {
  config: AssistantSettings;
  conversation: readonly PromptConversationEntry[];
}

function contextFields(context: AssistantPromptContext): AssistantPromptContext {
  return {
    tabTitle: context.tabTitle,
    shell: context.shell,
    lastInput: context.lastInput,
    lastInputAt: context.lastInputAt,
    lastOutputAt: context.lastOutputAt,
    capturedAt: context.capturedAt,
    recentOutput: context.recentOutput,
    outputDeltaSinceLastAction: context.outputDeltaSinceLastAction ?? '',
    lastActionPreview: context.lastActionPreview ?? null,
    lastActionSettleOutcome: context.lastActionSettleOutcome ?? null,
  };
}

/** The completion request and its debug snapshot; fails with the settings check first. */
export function buildAssistantRequest(input: AssistantRequestInput): {
  request: AssistantCompletionRequest;
  debugSnapshot: AssistantDebugSnapshot;
} {
  const config = input.config;
  checkCompletionSettings(config);
  const systemPrompt = buildSystemPrompt(input.agentMode);
  const userPrompt = buildUserPrompt(input);
  const request: AssistantCompletionRequest = {
    endpoint: config.endpoint,
    apiKey: config.apiKey,
    model: config.model,
    provider: config.provider,
    systemPrompt,
    userPrompt,
    temperature: config.temperature,
  };
  const context = input.includeTerminalContext && input.context ? contextFields(input.context) : null;
  const debugSnapshot: AssistantDebugSnapshot = {
    requestId: globalThis.crypto.randomUUID(),
    createdAt: Date.now(),
    provider: config.provider,
    endpoint: config.endpoint,
    model: config.model,
    temperature: config.temperature,
    streaming: true,
    includeTerminalContext: input.includeTerminalContext,
    terminalContext: context,
    requestMessages: [
      { role: 'system', content: systemPrompt },
      { role: 'user', content: userPrompt },
    ],
    uiConversation: input.conversation.map((m) => ({
      role: m.role,
      text: m.text,
      mode: m.mode,
      createdAt: m.createdAt ?? 0,
    })),
    rawResponse: '',
    renderedResponse: '',
    responseModel: null,
    error: null,
  };
  return { request, debugSnapshot };
}
