// Hosts of outside services the default configuration points at.

/** The OpenRouter service that the default assistant connection uses. */
export const OPENROUTER_HOST = 'openrouter.ai';

export const OPENROUTER_CHAT_COMPLETIONS_URL = `https://${OPENROUTER_HOST}/api/v1/chat/completions`;
