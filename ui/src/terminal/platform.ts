// Which desktop the page runs on, from the web view's own platform and user-agent texts.

export type InputPlatform = 'macos' | 'windows' | 'linux' | 'unknown';

export interface PlatformSource {
  platform?: string;
  userAgent?: string;
}

export function detectPlatform(source: PlatformSource | undefined = typeof navigator === 'undefined' ? undefined : navigator): InputPlatform {
  const text = `${source?.platform ?? ''} ${source?.userAgent ?? ''}`.toLowerCase();
  if (text.includes('mac')) return 'macos';
  if (text.includes('win')) return 'windows';
  if (text.includes('linux')) return 'linux';
  return 'unknown';
}

let cached: InputPlatform | null = null;

/** The page's platform, detected once. */
export function currentPlatform(): InputPlatform {
  if (cached === null) cached = detectPlatform();
  return cached;
}
