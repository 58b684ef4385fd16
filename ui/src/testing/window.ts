// The window as the page's tests draw it: a fresh state record, the fake host with no handlers,
// and an empty document whose #app the drawing fills.
import { drawWindow } from '../drawing';
import { freshState, setDraw, state } from '../state';
import { host } from './fake-bridge';

/** Starts a test on a fresh window and gives the element the window is drawn into. */
export function freshWindow(): HTMLElement {
  Object.assign(state, freshState());
  host.reset();
  document.body.innerHTML = '<div id="app"></div>';
  setDraw(drawWindow);
  return document.getElementById('app') as HTMLElement;
}

/** Lets the answers already given reach the page. */
export function settle(): Promise<void> {
  return new Promise((resume) => setTimeout(resume, 0));
}
