import { defineConfig } from 'vite';

export default defineConfig({
  // The host serves the page from its resources under harlune://app/, so every link is relative.
  base: './',
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    // Qt 6.4's web engine is Chromium 102.
    target: 'chrome102',
    // The polyfill is an inline script, which the page's content security policy refuses.
    modulePreload: { polyfill: false },
    // Nothing inlined as data: either; every asset is a file the host packs.
    assetsInlineLimit: 0,
    rolldownOptions: {
      // Fixed names: the host's build lists the files it packs.
      output: {
        entryFileNames: 'assets/[name].js',
        chunkFileNames: 'assets/[name].js',
        assetFileNames: 'assets/[name][extname]',
      },
    },
  },
});
