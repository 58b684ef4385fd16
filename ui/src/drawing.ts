// One drawing of the window, the step that `update` runs after each change. What follows from the
// record is decided first (the tab rule, whether the pane fills the window alone, the lit sidebar
// item), so that `render` paints a settled record and changes nothing; what those decisions ask
// of the window once it is painted (the lit item brought into view, the pane placed again, the
// pane sync) runs after the paint.
import { afterDrawing, aloneNow, placePane, syncAfterDrawing } from './console-show';
import { current, myExtras, myRoles } from './derived';
import { decideTab } from './model';
import { bringLitIntoView, render, renderFailure } from './render';
import { has, stage, state } from './state';

/** What the decisions ask of the window after the paint. */
interface AfterPaint {
  /** The open tab is not the lit item any more: bring the new one into view. */
  relit: boolean;
  /** The pane came to fill the window alone or stopped to: its rectangle changed. */
  replace: boolean;
}

/** The tab rule: where the window opens, and when it moves to "This computer" and back. */
function applyTabRule(): void {
  const decision = decideTab(state, {
    screen: current(),
    embed: has('embed'),
    roles: myRoles(),
    extras: myExtras(),
  });
  stage((s) => {
    if (decision.open !== undefined) {
      s.tab = decision.open;
    }
    s.needed = decision.needed;
  });
  if (decision.sync) {
    syncAfterDrawing(decision.sync.path);
  }
}

/** Settles the record before the paint; the pane's layout follows the tab the rule chose. */
function decide(): AfterPaint {
  applyTabRule();
  const alone = aloneNow();
  const after = { relit: state.tab !== state.litTab, replace: alone !== state.alone };
  stage({ alone, litTab: state.tab });
  return after;
}

/** Draws the whole window into #app from the state record. */
export function drawWindow(): void {
  const root = document.getElementById('app');
  if (!root) {
    return;
  }
  let after: AfterPaint;
  try {
    after = decide();
  } catch (failure) {
    renderFailure(root, failure);
    return;
  }
  if (!render(root)) {
    return;
  }
  if (after.relit) {
    bringLitIntoView(root);
  }
  if (after.replace) {
    placePane();
  }
  afterDrawing();
}
