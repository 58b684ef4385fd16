// What was recorded about the person, on their own computer, before it is analysed anywhere.
import { h, type ComponentChild } from 'preact';
import { actButton, button } from '../act';
import { agent } from '../agent';
import { capturedContent, capturedLine } from '../computer-lines';
import { readCaptured, type RecordedEvent } from '../computer-records';
import { t } from '../derived';
import type { Capture } from '../records';
import { stage, state, update } from '../state';

/** How many events one look asks for. */
export const CAPTURED_LIMIT = 50;

async function load(): Promise<void> {
  const reply = await agent('captured', { limit: CAPTURED_LIMIT });
  // Kept as it came and read when drawn; a reply of another shape shows as nothing recorded.
  stage({ captured: readCaptured(reply) ? reply : { events: [] } });
}

function item(event: RecordedEvent, index: number): ComponentChild {
  return h(
    'li',
    { key: index },
    h('span', null, capturedLine(event, state.lang)),
    capturedContent(event, state.lang).map((line, at) =>
      h('span', { key: at, class: 'muted small content' }, line),
    ),
  );
}

/** Shown wherever recording is set up on this computer. */
export function capturedShown(capture: Capture | undefined): boolean {
  return capture !== undefined && capture.state !== 'not_set_up';
}

export function capturedCard(): ComponentChild {
  const captured = readCaptured(state.captured);
  if (!captured) {
    return h(
      'div',
      { class: 'captured' },
      actButton(t('See what was recorded'), load, { kind: 'link' }),
    );
  }
  return h(
    'div',
    { class: 'captured' },
    button(t('Hide what was recorded'), () => update({ captured: undefined }), { kind: 'link' }),
    h(
      'p',
      { class: 'muted small' },
      t(
        'What Harlune recorded on this computer, exactly as it leaves it. Password fields and card numbers are never in it.',
      ),
    ),
    h(
      'ol',
      { class: 'captured-list' },
      captured.events.length === 0
        ? h('li', { class: 'muted' }, t('Nothing recorded yet.'))
        : captured.events.map(item),
    ),
  );
}
