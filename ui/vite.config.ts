import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
import { fileURLToPath } from 'node:url';
import { bundledFontFiles } from './scripts/bundledFontsPlugin.ts';
import { goghSchemes } from './scripts/goghSchemesPlugin.ts';

// One bundle for every window; the native program embeds dist/ and serves it.
export default defineConfig({
  plugins: [
    react(),
    bundledFontFiles(fileURLToPath(new URL('./public/fonts', import.meta.url))),
    // The Gogh colour schemes of the theme preset library, from the shared data folder.
    goghSchemes(fileURLToPath(new URL('../../shared/data/gogh', import.meta.url))),
  ],
  base: '/',
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    target: 'es2022',
    sourcemap: false,
    chunkSizeWarningLimit: 4096,
    rollupOptions: {
      output: {
        // Each language's table other than English's in one chunk of its own, loaded when a
        // window needs it (the short sameAsEnglish lists stay with the registry).
        manualChunks(id) {
          const language = /\/src\/i18n\/locales\/([^/]+)\/(?!sameAsEnglish\.)[^/]+$/.exec(id)?.[1];
          return language && language !== 'en' ? `locale-${language}` : undefined;
        },
      },
    },
  },
  test: {
    environment: 'jsdom',
    include: ['src/**/*.test.ts', 'src/**/*.test.tsx'],
    restoreMocks: true,
    globalSetup: ['scripts/vitestFonts.ts'],
    setupFiles: ['src/testSetup.ts'],
    // A guard against a test that hangs, never a speed bound: on a loaded machine a heavy
    // render (the settings window's pages in jsdom) takes many times its usual time.
    testTimeout: 120_000,
  },
});
