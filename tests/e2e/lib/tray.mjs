// A panel's tray on a private session bus: the host puts its tray icon there as a
// StatusNotifierItem, and the test reads and clicks its menu over D-Bus as a panel does.
import { spawn, spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { startPrivateBus } from './bus.mjs';
import { waitForFile } from './notices.mjs';
import { patience, until } from './until.mjs';

// One item of a GetLayout answer as gdbus prints it: "<(ID, {'label': <'…'>, …}, @av [])>".
const ITEM = /<\((\d+), \{([^{}]*)\}/g;
const LABEL = /'label': <(?:'((?:[^'\\]|\\.)*)'|"((?:[^"\\]|\\.)*)")>/;

/** Starts the bus and the panel's watcher; `address` goes to the host as its session bus. */
export async function startTray() {
  const bus = startPrivateBus('tray');
  const { address, root, env } = bus;
  const items = join(root, 'items');
  const ready = join(root, 'watcher.ready');
  const watcher = spawn(process.env.HARLUNE_TRAY_WATCHER, [items, ready], {
    env,
    stdio: 'ignore',
  });
  await waitForFile(ready);

  const gdbus = (...args) => {
    const answer = spawnSync('gdbus', ['call', '--session', ...args], {
      env,
      encoding: 'utf8',
      timeout: patience(10000),
    });
    if (answer.status !== 0) {
      throw new Error(`gdbus ${args.join(' ')}: ${answer.stderr}`);
    }
    return answer.stdout;
  };

  // The last icon that registered (a host started again registers anew) and its menu.
  const findMenu = async () => {
    const service = await until('the tray icon on the bus', () => {
      try {
        return readFileSync(items, 'utf8').split('\n').filter(Boolean).pop();
      } catch {
        return undefined;
      }
    });
    const property = gdbus(
      '--dest', service, '--object-path', '/StatusNotifierItem', '--method',
      'org.freedesktop.DBus.Properties.Get', 'org.kde.StatusNotifierItem', 'Menu',
    );
    const path = /'(\/[^']*)'/.exec(property)?.[1];
    if (!path) {
      throw new Error(`no menu on the tray item: ${property}`);
    }
    return { service, path };
  };

  const lines = async (menu) => {
    const printed = gdbus(
      '--dest', menu.service, '--object-path', menu.path, '--method',
      'com.canonical.dbusmenu.GetLayout', '--', '0', '-1', "['label', 'visible', 'type']",
    );
    return [...printed.matchAll(ITEM)]
      .filter(([, , properties]) => !properties.includes("'visible': <false>"))
      .map(([, id, properties]) => {
        const label = LABEL.exec(properties);
        return { id: Number(id), label: label?.[1] || label?.[2] || '' };
      });
  };

  return {
    address,
    /** Clicks the menu line with this label; ids change at every refresh, so it is looked up. */
    async click(label) {
      const menu = await findMenu();
      const line = await until(`the tray line "${label}"`, async () =>
        (await lines(menu)).find((l) => l.label === label),
      );
      gdbus(
        '--dest', menu.service, '--object-path', menu.path, '--method',
        'com.canonical.dbusmenu.Event', '--', String(line.id), 'clicked', '<int32 0>', '0',
      );
    },
    close() {
      watcher.kill('SIGTERM');
      bus.close();
    },
  };
}
