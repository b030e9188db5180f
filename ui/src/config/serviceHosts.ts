// Hosts of outside services the default configuration points at.

/** The OpenRouter service that the default assistant connection uses. */
export const OPENROUTER_HOST = 'openrouter.ai';

export const OPENROUTER_CHAT_COMPLETIONS_URL = `https://${OPENROUTER_HOST}/api/v1/chat/completions`;

/** The product maker's install guide for AI coding tools, shown in a display tab. */
export const INSTALL_GUIDE_URL = 'https://harrowmint.app/guides/install-ai-coding-tools';

/** Pages of AI providers that the main menu opens in the system browser. */
export const AI_PROVIDER_PAGES = Object.freeze({
  openRouter: 'https://openrouter.ai/',
  openAiDataSharing: 'https://platform.openai.com/settings/organization/data-controls/sharing',
  nvidiaBuild: 'https://build.nvidia.com/',
  groq: 'https://groq.com/',
  mistral: 'https://mistral.ai/',
});

/** The web-font stylesheet service, used only while web fonts are switched on. */
export const WEB_FONT_HOST = 'fonts.googleapis.com';

const WEB_FONT_WEIGHTS = '100;200;300;400;500;600;700;800;900';

/** The stylesheet address of a web font: the name percent-encoded, blanks as "+". */
export function webFontStylesheetUrl(name: string, host: string = WEB_FONT_HOST): string {
  const family = encodeURIComponent(name).replace(/%20/g, '+');
  return `https://${host}/css2?family=${family}:wght@${WEB_FONT_WEIGHTS}&display=swap`;
}

/** The OpenAI-compatible chat-completions address of a provider: its host and path, then "/v1/chat/completions". */
function chatCompletions(hostAndPath: string): string {
  return `https://${hostAndPath}/v1/chat/completions`;
}

/** The providers the AI Help page's "Add:" bar offers, with their default models. */
export const PROVIDER_PRESETS: readonly { name: string; endpoint: string; model: string }[] = Object.freeze([
  { name: 'OpenRouter', endpoint: chatCompletions('openrouter.ai/api'), model: 'openai/gpt-5.1-mini' },
  { name: 'OpenAI', endpoint: chatCompletions('api.openai.com'), model: 'gpt-4.1-mini' },
  { name: 'NVidia NIM', endpoint: chatCompletions('integrate.api.nvidia.com'), model: 'meta/llama-3.1-70b-instruct' },
  { name: 'Groq', endpoint: chatCompletions('api.groq.com/openai'), model: 'llama-3.3-70b-versatile' },
  { name: 'DeepSeek', endpoint: chatCompletions('api.deepseek.com'), model: 'deepseek-chat' },
  { name: 'Mistral', endpoint: chatCompletions('api.mistral.ai'), model: 'mistral-large-latest' },
  { name: 'Grok / xAI', endpoint: chatCompletions('api.x.ai'), model: 'grok-3-mini' },
  { name: 'Moonshot / Kimi', endpoint: chatCompletions('api.moonshot.ai'), model: 'kimi-k2-0711-preview' },
  { name: 'MiniMax', endpoint: chatCompletions('api.minimax.io'), model: 'MiniMax-Text-01' },
  { name: 'Chutes AI', endpoint: chatCompletions('llm.chutes.ai'), model: 'deepseek-ai/DeepSeek-V3-0324' },
]);
