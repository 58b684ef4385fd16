// The run's end: once every test file has drawn what it draws, a rule of the style sheet whose
// selector found no element in any of them styles nothing, and the run fails naming it. A run of
// some files only cannot tell, and says nothing.
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { TestProject } from 'vitest/node';
import { lookupSelector, styleSelectors } from './style-rules';

declare module 'vitest' {
  export interface ProvidedContext {
    styleReports: string;
  }
}

const SOURCE = join(import.meta.dirname, '..');

function testFiles(folder: string): number {
  return readdirSync(folder, { withFileTypes: true, recursive: true }).filter(
    (entry) => entry.isFile() && entry.name.endsWith('.test.ts'),
  ).length;
}

export default function setup(project: TestProject): () => void {
  const reports = mkdtempSync(join(tmpdir(), 'harlune-style-'));
  project.provide('styleReports', reports);
  return () => {
    const files = readdirSync(reports).map((name) => join(reports, name));
    const read = files.map(
      (file) => JSON.parse(readFileSync(file, 'utf8')) as { matched: string[]; unreadable: string[] },
    );
    rmSync(reports, { recursive: true, force: true });
    if (read.length < testFiles(SOURCE)) {
      return;
    }
    const matched = new Set(read.flatMap((r) => r.matched));
    const unreadable = new Set(read.flatMap((r) => r.unreadable));
    const css = readFileSync(join(SOURCE, 'style.css'), 'utf8');
    const dead = [...new Set(styleSelectors(css).map(lookupSelector))].filter(
      (selector) => !matched.has(selector),
    );
    if (dead.length > 0) {
      const unread = dead.filter((s) => unreadable.has(s));
      // A failure while the run closes is only printed: the exit code carries it.
      process.exitCode = 1;
      throw new Error(
        `style rules that style nothing the page draws: ${dead.join(' | ')}` +
          (unread.length > 0 ? `; not understood by the test document: ${unread.join(' | ')}` : ''),
      );
    }
  };
}
