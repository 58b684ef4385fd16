// Acts: every action a click starts. While one runs the window is busy and its buttons are
// disabled, except the ways out, which must stay clickable whatever hangs.
import { h, type ComponentChild, type ComponentChildren } from 'preact';
import { withTimeout } from './agent';
import { failureText, logFailure } from './devlog';
import { TIMEOUT_FAILURE } from './errors';
import { stage, state, update } from './state';

/** The longest one click may keep the window busy: a few agent requests, or a disconnect. */
export const ACT_TIMEOUT = 120_000;

let running = 0;

/** Runs `action` as an act; resolves with its result, or nothing after a failure. */
export async function act<T>(action: () => Promise<T>): Promise<T | undefined> {
  running += 1;
  update({ busy: true, error: '' });
  try {
    return await withTimeout(action(), ACT_TIMEOUT, TIMEOUT_FAILURE);
  } catch (failure) {
    logFailure(failure);
    stage({ error: failureText(failure) });
    return undefined;
  } finally {
    running -= 1;
    update({ busy: running > 0 });
  }
}

export interface ButtonOptions {
  kind?: 'primary' | 'danger' | 'link';
  size?: 'large' | 'small';
  /** A way out: it stays clickable while the window is busy. */
  wayOut?: boolean;
  type?: 'button' | 'submit';
}

/** A button of the page; `label` is already in the page's language. */
export function button(
  label: ComponentChildren,
  onClick: (() => void) | undefined,
  options: ButtonOptions = {},
): ComponentChild {
  const classes = ['button', options.kind, options.size].filter(Boolean).join(' ');
  return h(
    'button',
    {
      type: options.type ?? 'button',
      class: classes,
      disabled: state.busy && !options.wayOut,
      onClick,
    },
    label,
  );
}

/** A button whose click runs `action` as an act. */
export function actButton(
  label: ComponentChildren,
  action: () => Promise<unknown>,
  options: ButtonOptions = {},
): ComponentChild {
  return button(label, () => void act(action), options);
}
