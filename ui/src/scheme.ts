// Light or dark: the desktop's colour scheme as the web engine was started with it, then as the
// host tells it when the desktop's setting changes. The style sheet's tokens follow the document's
// `data-scheme`, so a change needs no drawing and no reload.
import { listen } from './bridge';

const DARK_QUERY = '(prefers-color-scheme: dark)';

export function applyScheme(dark: boolean): void {
  document.documentElement.dataset.scheme = dark ? 'dark' : 'light';
}

/** The host's "color-scheme" event: `dark` true or false; anything else changes nothing. */
export function onColorScheme(payload: unknown): void {
  if (typeof payload === 'object' && payload !== null) {
    const dark = (payload as Record<string, unknown>).dark;
    if (typeof dark === 'boolean') {
      applyScheme(dark);
    }
  }
}

/** Takes the scheme the engine reports, and follows it and the host from now on. */
export function followScheme(): void {
  const query = window.matchMedia(DARK_QUERY);
  applyScheme(query.matches);
  query.addEventListener('change', () => applyScheme(query.matches));
  listen('color-scheme', onColorScheme);
}
