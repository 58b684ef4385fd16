// Set up before each test file: watches every drawing the file's tests make and notes which of
// the style sheet's selectors found an element, for the run's end to tell the rules that style
// nothing (see style-report.ts).
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, inject } from 'vitest';
import { lookupSelector, styleSelectors } from './style-rules';

// Read as a file: the test run hands style sheets to modules empty.
const css = readFileSync(join(import.meta.dirname, '..', 'style.css'), 'utf8');
const waiting = new Set(styleSelectors(css).map(lookupSelector));
const matched = new Set<string>();
const unreadable = new Set<string>();

function look(): void {
  for (const selector of waiting) {
    try {
      if (document.querySelector(selector) !== null) {
        matched.add(selector);
        waiting.delete(selector);
      }
    } catch {
      unreadable.add(selector);
      waiting.delete(selector);
    }
  }
}

if (typeof document !== 'undefined' && typeof MutationObserver !== 'undefined') {
  new MutationObserver(look).observe(document, { subtree: true, childList: true, attributes: true });
}

afterAll(() => {
  if (typeof document !== 'undefined') {
    look();
  }
  const report = { matched: [...matched], unreadable: [...unreadable] };
  writeFileSync(join(inject('styleReports'), `${crypto.randomUUID()}.json`), JSON.stringify(report));
});
