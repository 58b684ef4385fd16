// Every English text that the page's code hands to `t` or `translate` as a literal must have its
// French, so a string added to a screen without one fails here rather than showing in English.

import ts from 'typescript';
import { describe, expect, it } from 'vitest';
import { CONSOLE_FR } from './console-nav';
import { FR } from './i18n';

const SOURCES = import.meta.glob<string>(
  ['./**/*.ts', './**/*.tsx', '!./**/*.test.ts', '!./**/*.test.tsx', '!./**/*.d.ts'],
  { query: '?raw', import: 'default', eager: true },
);

// Which argument holds the English key: `t(key, values)`, `translate(lang, key, values)`.
const KEY_ARGUMENT = new Map([
  ['t', 0],
  ['translate', 1],
]);

interface Found {
  key: string;
  where: string;
}

// The literal texts an argument can be: a string, a template without substitutions, or either
// branch of a choice such as `on ? 'Turn off' : 'Turn on'`.
function literalTexts(node: ts.Expression): string[] {
  if (ts.isStringLiteral(node) || ts.isNoSubstitutionTemplateLiteral(node)) {
    return [node.text];
  }
  if (ts.isParenthesizedExpression(node)) {
    return literalTexts(node.expression);
  }
  if (ts.isConditionalExpression(node)) {
    return [...literalTexts(node.whenTrue), ...literalTexts(node.whenFalse)];
  }
  return [];
}

function calleeName(call: ts.CallExpression): string | undefined {
  const callee = call.expression;
  if (ts.isIdentifier(callee)) {
    return callee.text;
  }
  if (ts.isPropertyAccessExpression(callee)) {
    return callee.name.text;
  }
  return undefined;
}

function literalKeys(fileName: string, source: string): Found[] {
  const kind = fileName.endsWith('.tsx') ? ts.ScriptKind.TSX : ts.ScriptKind.TS;
  const file = ts.createSourceFile(fileName, source, ts.ScriptTarget.Latest, true, kind);
  const found: Found[] = [];
  const visit = (node: ts.Node): void => {
    if (ts.isCallExpression(node)) {
      const name = calleeName(node);
      const index = name === undefined ? undefined : KEY_ARGUMENT.get(name);
      const argument = index === undefined ? undefined : node.arguments[index];
      if (argument) {
        const line = file.getLineAndCharacterOfPosition(argument.getStart(file)).line + 1;
        for (const key of literalTexts(argument)) {
          found.push({ key, where: `${fileName}:${line}` });
        }
      }
    }
    ts.forEachChild(node, visit);
  };
  visit(file);
  return found;
}

const hasFrench = (key: string): boolean =>
  Object.prototype.hasOwnProperty.call(FR, key) || Object.prototype.hasOwnProperty.call(CONSOLE_FR, key);

const withoutFrench = (found: Found[]): string[] =>
  found.filter(({ key }) => !hasFrench(key)).map(({ key, where }) => `${where} ${JSON.stringify(key)}`);

describe('finding the page’s keys', () => {
  it.each<[string, string, string[]]>([
    ['a.ts', "t('Sign out')", ['Sign out']],
    ['a.ts', 't("Version {v}", { v: info.version })', ['Version {v}']],
    ['a.ts', 't(`Hide`)', ['Hide']],
    ['a.ts', "t('Your organization\\'s AI notice was updated.')", ["Your organization's AI notice was updated."]],
    ['a.ts', "translate(state.lang, 'Home', {})", ['Home']],
    ['a.ts', "t(on ? 'Turn off' : ('Turn on'))", ['Turn off', 'Turn on']],
    ['a.ts', "page.t('Back')", ['Back']],
    ['a.ts', 'const row = [t(\n  "Cancel",\n)];', ['Cancel']],
    ['a.tsx', "const b = <button title={t('Jump to…')}>{t('Refresh')}</button>;", ['Jump to…', 'Refresh']],
    ['a.ts', 't(label); t(`Version ${v}`); translate(lang, key)', []],
    ['a.ts', "translate('Home', label); format('Sign out'); constructor('x')", []],
  ])('in %s, %s holds %j', (fileName, source, keys) => {
    expect(literalKeys(fileName, source).map(({ key }) => key)).toEqual(keys);
  });

  it('tells where a key without French is', () => {
    const found = literalKeys('screens.ts', "t('Sign out');\nt('No such text in either dictionary');");
    expect(withoutFrench(found)).toEqual(['screens.ts:2 "No such text in either dictionary"']);
  });
});

describe('the page’s code', () => {
  it('is read from every source file', () => {
    expect(Object.keys(SOURCES)).toEqual(expect.arrayContaining(['./i18n.ts', './main.ts']));
    expect(Object.keys(SOURCES).filter((name) => name.includes('.test.'))).toEqual([]);
  });

  it('has French for every literal key it translates', () => {
    const found = Object.entries(SOURCES).flatMap(([fileName, source]) => literalKeys(fileName, source));
    expect(withoutFrench(found)).toEqual([]);
  });
});
