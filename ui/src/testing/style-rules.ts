// The style sheet's selectors as the page's tests can look them up: every rule's selectors, each
// stripped of what only a person's pointer or keyboard brings about (hover, focus, disabled), so
// that a selector stands for the elements it can ever style.

/** The selector lists of the style rules in `css`, inside media queries too; keyframes apart. */
export function styleSelectors(css: string): string[] {
  const text = css.replace(/\/\*[\s\S]*?\*\//g, '');
  const found: string[] = [];
  let depth = 0;
  let skipUntil = -1;
  let start = 0;
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (c === '{') {
      const head = text.slice(start, i).trim();
      if (skipUntil < 0) {
        if (head.startsWith('@keyframes')) {
          skipUntil = depth;
        } else if (!head.startsWith('@')) {
          found.push(...splitList(head));
        }
      }
      depth++;
      start = i + 1;
    } else if (c === '}') {
      depth--;
      if (depth === skipUntil) {
        skipUntil = -1;
      }
      start = i + 1;
    } else if (c === ';') {
      start = i + 1;
    }
  }
  return found;
}

/** A selector list split at its own commas, not those inside :not(…) or :where(…). */
function splitList(list: string): string[] {
  const parts: string[] = [];
  let depth = 0;
  let start = 0;
  for (let i = 0; i < list.length; i++) {
    if (list[i] === '(') {
      depth++;
    } else if (list[i] === ')') {
      depth--;
    } else if (list[i] === ',' && depth === 0) {
      parts.push(list.slice(start, i).trim());
      start = i + 1;
    }
  }
  parts.push(list.slice(start).trim());
  return parts.filter((part) => part !== '');
}

const INTERACTION = /:not\(:disabled\)|:hover|:focus-visible|:disabled/g;

/** The selector without the states a person brings about, and `:where(x)` as plain `x`. */
export function lookupSelector(selector: string): string {
  const plain = selector.replace(INTERACTION, '').replace(/:where\(([^()]*)\)/g, '$1').trim();
  return plain === '' ? '*' : plain;
}
