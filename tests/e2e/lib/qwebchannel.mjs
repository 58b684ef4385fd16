// Qt's own WebChannel client, qwebchannel.js, printed from the installed Qt's resources by a
// small test program (HARLUNE_QWEBCHANNEL_JS). The page under test must talk to the real client.
import { execFileSync } from 'node:child_process';

/** The text of qwebchannel.js from the installed Qt. */
export function qwebchannelSource() {
  const program = process.env.HARLUNE_QWEBCHANNEL_JS;
  if (!program) {
    throw new Error('HARLUNE_QWEBCHANNEL_JS names no program');
  }
  return execFileSync(program, { encoding: 'utf8' });
}
