// A site of another origin on loopback, as a hostile page would come from: it serves the pages
// that the tests put into the program's views and writes down every request it gets.
import { createServer } from 'node:http';

// Pages by path. Each may read its own query; none needs the network beyond this server.
const PAGES = {
  // Reaches for the host's bridge wherever it is loaded, and says what it got.
  '/bridge.html': `<!doctype html><title>Elsewhere</title><script src="harlune://app/qwebchannel.js"></script>
<script>
  const report = (what) => fetch('/report?' + new URLSearchParams({ what }));
  if (typeof qt === 'undefined' || typeof QWebChannel === 'undefined') {
    report('no bridge');
  } else {
    new QWebChannel(qt.webChannelTransport, (channel) => {
      channel.objects.harlune.settled.connect((id, ok, json) => report((ok ? 'answered ' : 'refused ') + json));
      channel.objects.harlune.invoke(1, 'app_info', '{}');
    });
  }
</script>`,
  // Moves the top of the view it is framed in, without a click.
  '/move-top.html': `<!doctype html><title>Mover</title><script>
  const to = new URLSearchParams(location.search).get('to');
  fetch('/moving').then(() => { top.location.href = to; });
</script>`,
  // Asks for 40 new windows, without a click: links to new windows followed by the script.
  '/flood.html': `<!doctype html><title>Flood</title><script>
  for (let i = 0; i < 40; i += 1) {
    const link = document.createElement('a');
    link.href = 'https://example.org/harlune-flood-' + i;
    link.target = '_blank';
    document.documentElement.append(link);
    link.click();
  }
  fetch('/flooded');
</script>`,
  '/plain.html': '<!doctype html><title>Plain</title><p id="plain">plain</p>',
};

/** Starts the site; resolves with its `origin`, the `paths()` asked for so far and `close()`. */
export async function startElsewhere() {
  const asked = [];
  const server = createServer((request, response) => {
    const url = new URL(request.url ?? '/', 'http://elsewhere');
    asked.push(url.pathname + url.search);
    const page = PAGES[url.pathname];
    if (page) {
      response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' }).end(page);
    } else {
      response.writeHead(204).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  return {
    origin: `http://127.0.0.1:${port}`,
    paths: () => [...asked],
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}
