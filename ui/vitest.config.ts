import { defineConfig, mergeConfig } from 'vitest/config';
import vite from './vite.config';

export default mergeConfig(
  vite,
  defineConfig({
    test: {
      setupFiles: ['./src/testing/style-watch.ts'],
      globalSetup: ['./src/testing/style-report.ts'],
    },
  }),
);
