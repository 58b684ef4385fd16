// The home of a connected computer: recording, the connection, and what waits for the person.
import type { ComponentChild } from 'preact';
import { connectionCard, removedNow } from './connection-card';
import { needsCard } from './needs-card';

export interface HomeParts {
  /** The recording card, first on the home. */
  recordingCard: ComponentChild;
}

export function homeScreen({ recordingCard }: HomeParts): ComponentChild[] {
  if (removedNow()) {
    return [connectionCard()];
  }
  return [recordingCard, connectionCard(), needsCard()];
}
