// The message of an error value, whatever was thrown or rejected.

/**
 * An error object's non-empty message, else a non-blank text unchanged, else an
 * object's non-blank text member `message`, else `fallback`.
 */
export function errorMessage(error: unknown, fallback: string): string {
  if (error instanceof Error && error.message) return error.message;
  if (typeof error === 'string' && error.trim()) return error;
  if (typeof error === 'object' && error !== null) {
    const message = (error as { message?: unknown }).message;
    if (typeof message === 'string' && message.trim()) return message;
  }
  return fallback;
}
