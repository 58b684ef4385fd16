// The page's local storage, which may be off or failing: what cannot be kept there lives in
// memory until the window closes, and reads see it.

/** Values that the storage refused; null marks a key whose removal it refused. */
const memory = new Map<string, string | null>();

export function readKey(key: string): string | null {
  if (memory.has(key)) {
    return memory.get(key) ?? null;
  }
  try {
    return window.localStorage.getItem(key);
  } catch {
    return null;
  }
}

export function writeKey(key: string, value: string): void {
  try {
    window.localStorage.setItem(key, value);
    memory.delete(key);
  } catch {
    memory.set(key, value);
  }
}

export function removeKey(key: string): void {
  try {
    window.localStorage.removeItem(key);
    memory.delete(key);
  } catch {
    memory.set(key, null);
  }
}

/** A JSON value kept under `key`, or undefined when there is none or it does not read. */
export function readJson(key: string): unknown {
  const text = readKey(key);
  if (text === null) {
    return undefined;
  }
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return undefined;
  }
}
