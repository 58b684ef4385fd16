// A world for the console places tests: the reference console on the built-in service address
// with its state in a file, the real program and the reference agent with an agent home of their
// own, and what the tests read of them: the pane, the page's screen and tab, the page's calls.
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { MAIN_PAGE_URL, makeSandbox, startHost } from './app.mjs';
import { tapChannel, tappedCalls, tappedEvents } from './channel-tap.mjs';
import { startConsole } from './console.mjs';
import { startTray } from './tray.mjs';
import { patience, until } from './until.mjs';

// The dev and ci builds' built-in service address is http://127.0.0.1:47615/api.
export const CONSOLE_PORT = 47615;
export const TOKEN_PATH = /^\/account\/this-computer\/connect\/(hl_ct_[A-Za-z0-9_-]{16,128})$/;
export const PASSWORD = 'demo-password';

/**
 * Starts the console, optionally a tray, and the program. `answered` lists the e-mails of people
 * who have said yes to their organization's notice before the test begins, `declined` those who
 * have said no; `consoleDown` starts the program while the console does not run (its state is
 * made, for a later start); `env` adds to the program's environment.
 */
export async function startPlaces({
  tray = false,
  answered = [],
  declined = [],
  consoleDown = false,
  env: extra = {},
} = {}) {
  const root = mkdtempSync(join(tmpdir(), 'harlune-places-e2e-'));
  const agentHome = join(root, 'agent-home');
  mkdirSync(agentHome);
  const stateFile = join(root, 'console-state.json');
  const sandbox = makeSandbox();
  const world = { root, agentHome, stateFile, sandbox, console: null, host: null, tray: null };

  world.startConsole = async () => {
    world.console = await startConsole({ port: CONSOLE_PORT, args: ['--state', stateFile] });
    return world.console;
  };
  world.stopConsole = async () => {
    await world.console?.close();
    world.console = null;
  };
  world.startHost = async () => {
    // A program that ended by itself still holds the test's connection to it.
    await world.host?.close();
    const env = { HARLUNE_AGENT_HOME: agentHome, ...extra };
    if (world.tray) {
      env.DBUS_SESSION_BUS_ADDRESS = world.tray.address;
    }
    world.host = await startHost({ env, sandbox });
    await tapChannel(world.host.page);
    return world.host;
  };
  world.close = async () => {
    await world.host?.close();
    await world.stopConsole();
    world.tray?.close();
    rmSync(sandbox.root, { recursive: true, force: true });
    rmSync(root, { recursive: true, force: true });
  };

  try {
    await world.startConsole();
    if (answered.length > 0 || declined.length > 0) {
      await world.stopConsole();
      answer(stateFile, answered, 'accepted');
      answer(stateFile, declined, 'declined');
      await world.startConsole();
    }
    if (consoleDown) {
      await world.stopConsole();
    }
    if (tray) {
      world.tray = await startTray();
    }
    await world.startHost();
  } catch (error) {
    await world.close();
    throw error;
  }
  Object.assign(world, readers(world));
  return world;
}

// What the console keeps, changed as if these people had answered their current notice.
function answer(stateFile, emails, word) {
  const state = JSON.parse(readFileSync(stateFile, 'utf8'));
  for (const person of state.people.filter((p) => emails.includes(p.email))) {
    const org = state.orgs.find((o) => o.id === person.org_id);
    person.answer = { word, notice_version: org.notice.version, cohort: null };
  }
  // The console reads its state only when it starts.
  writeFileSync(stateFile, JSON.stringify(state));
}

function readers(world) {
  const page = () => world.host.page;
  return {
    /** The console pane: the one view that is not the window's page. */
    pane: () =>
      until('the console pane', () =>
        world.host.browser
          .contexts()
          .flatMap((context) => context.pages())
          .find((view) => view.url() !== MAIN_PAGE_URL && !view.isClosed()),
      ),
    /** The screen the window's page draws in its main area, or null. */
    screen: () =>
      page().evaluate(() => document.querySelector('[data-screen]')?.dataset.screen ?? null),
    /** The lit sidebar item's tab, or null. */
    lit: () =>
      page().evaluate(
        () => document.querySelector('.sidebar [aria-current=page]')?.dataset.tab ?? null,
      ),
    /** What the console keeps, read from its state file. */
    consoleState: () => JSON.parse(readFileSync(world.stateFile, 'utf8')),
    /** The secrets of the agent's enrol requests the page sent. */
    enrols: async () =>
      (await tappedCalls(page()))
        .filter((c) => c.name === 'agent' && c.args.cmd === 'enrol')
        .map((c) => c.args.args.secret),
    /** The agent requests the page sent, by command. */
    agentCalls: async () =>
      (await tappedCalls(page())).filter((c) => c.name === 'agent').map((c) => c.args.cmd),
    /** The paths of the page's console_show calls, in order. */
    shows: async () =>
      (await tappedCalls(page())).filter((c) => c.name === 'console_show').map((c) => c.args.path),
    /** The paths the pane reported. */
    navs: async () => (await tappedEvents(page(), 'console-nav')).map((e) => e.path),
    /** Whether this computer is connected, as the agent keeps it. */
    connected: () => existsSync(join(world.agentHome, 'agent.json')),
  };
}

/** Signs in on the console's sign-in page shown in `pane`. */
export async function signIn(pane, email) {
  await pane.waitForSelector('#email', { timeout: patience(30000) });
  await pane.fill('#email', email);
  await pane.fill('#password', PASSWORD);
  await pane.click('#sign-in');
}
