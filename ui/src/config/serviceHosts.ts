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
