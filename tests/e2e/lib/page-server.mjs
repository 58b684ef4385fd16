// Serves the built window page (ui/dist) and Qt's qwebchannel.js over local HTTP, as the host's
// page scheme would, so that a browser loads exactly the built files.
import { readFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';
import { qwebchannelSource } from './qwebchannel.mjs';

export const DIST = fileURLToPath(new URL('../../../ui/dist/', import.meta.url));

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
};

/** Starts the server; resolves with its `url` (ending in "/") and `close()`. */
export async function servePage() {
  const qwebchannel = qwebchannelSource();
  const server = createServer(async (request, response) => {
    const path = new URL(request.url ?? '/', 'http://page').pathname;
    const file = normalize(join(DIST, decodeURIComponent(path)));
    try {
      if (path === '/qwebchannel.js') {
        response.writeHead(200, { 'content-type': TYPES['.js'] }).end(qwebchannel);
      } else if (file.startsWith(DIST)) {
        const body = await readFile(file);
        const type = TYPES[extname(file)] ?? 'application/octet-stream';
        response.writeHead(200, { 'content-type': type }).end(body);
      } else {
        response.writeHead(404).end();
      }
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}/`,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}
