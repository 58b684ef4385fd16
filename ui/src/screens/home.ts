// The home of a connected computer: recording, the connection, and what waits for the person.
import { h, type ComponentChild } from 'preact';
import { needsPermission } from '../model';
import { state } from '../state';
import { capturedCard, capturedShown } from './captured-card';
import { connectionCard, removedNow } from './connection-card';
import { needsCard } from './needs-card';
import { permissionCard } from './permission-card';

export interface HomeParts {
  /** The recording card, first on the home. */
  recordingCard: ComponentChild;
}

export function homeScreen({ recordingCard }: HomeParts): ComponentChild[] {
  if (removedNow()) {
    return [connectionCard()];
  }
  const capture = state.status?.capture;
  return [
    recordingCard,
    needsPermission(capture) || capturedShown(capture)
      ? h(
          'section',
          { class: 'card recorded' },
          needsPermission(capture) ? permissionCard() : null,
          capturedShown(capture) ? capturedCard() : null,
        )
      : null,
    connectionCard(),
    needsCard(),
  ];
}
