// Vitest's global set-up: the fonts step runs before the tests, as it does before the build.
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';

export default function setup(): void {
  execFileSync(process.execPath, [fileURLToPath(new URL('./gather-fonts.mjs', import.meta.url))], { stdio: 'inherit' });
}
