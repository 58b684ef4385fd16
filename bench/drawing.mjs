// How long one full drawing of the window takes in Debian's Chromium, on the built page with a
// simulated host: an owner with both extras (every group in the sidebar) and the palette open with
// an empty query, the heaviest window the page draws. Each drawing is started by the palette's
// query box, whose input event draws the whole window at once.
//
// Run from the repository's root after `cd ui && npm run build` and, once, `cd tests/e2e && npm ci`:
//   HARLUNE_QWEBCHANNEL_JS=build/ci/bin/harlune_qwebchannel_js node bench/drawing.mjs [drawings]
import { launchChromium } from '../tests/e2e/lib/chromium.mjs';
import { servePage } from '../tests/e2e/lib/page-server.mjs';
import { SimulatedHost } from '../tests/e2e/lib/simulated-host.mjs';

const DRAWINGS = Number(process.argv[2] ?? 500);
const WARM_UP = 50;

const host = new SimulatedHost()
  .on('app_info', () => ({ version: 'bench', os: 'linux', lang: 'en', features: ['embed'] }))
  .on('console_show', () => null)
  .on('console_hide', () => null)
  .on('console_bounds', () => null)
  .onAgent('status', () => ({ enrolled: true, connected: true, running: true }))
  .onAgent('consent', () => ({
    consent: 'accepted',
    notice_version: 1,
    person_name: 'Ada Lovelace',
    org_name: 'Acme',
  }))
  .onAgent('watching_today', () => ({ steps: 0, apps: 0 }))
  .onAgent('needs_you', () => ({ roles: ['owner'], platform_admin: true, hq_org: true }))
  .onAgent('clipboard_get', () => null);

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
}

const server = await servePage();
const browser = await launchChromium();
try {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 1200, height: 800 });
  await host.open(page, `${server.url}index.html`);
  await page.locator('.account-chip').waitFor();
  await page.keyboard.press('Control+k');
  await page.locator('#palette-query').waitFor();
  const times = await page.evaluate(
    ([count, warmUp]) => {
      const box = document.getElementById('palette-query');
      const one = () => {
        const start = performance.now();
        box.value = '';
        box.dispatchEvent(new Event('input', { bubbles: true }));
        return performance.now() - start;
      };
      for (let i = 0; i < warmUp; i += 1) {
        one();
      }
      return Array.from({ length: count }, one);
    },
    [DRAWINGS, WARM_UP],
  );
  const items = await page.locator('.sidebar button, .palette [role=option]').count();
  times.sort((a, b) => a - b);
  console.log(
    `full drawing, ${items} buttons and options, ${DRAWINGS} drawings: ` +
      `p50 ${percentile(times, 50).toFixed(2)} ms, p95 ${percentile(times, 95).toFixed(2)} ms, ` +
      `max ${times[times.length - 1].toFixed(2)} ms`,
  );
} finally {
  await browser.close();
  await server.close();
}
