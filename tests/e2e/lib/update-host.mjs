// The test update host: an https server on the address the test build's manifest template names
// (localhost:47616), with a certificate authority and a server certificate made for the run by
// openssl. It serves the files of a folder and misbehaves on request, one behaviour per path.
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync, existsSync } from 'node:fs';
import { createServer } from 'node:https';
import { join } from 'node:path';

export const UPDATE_HOST_PORT = 47616;

function openssl(args) {
  execFileSync('openssl', args, { stdio: ['ignore', 'ignore', 'pipe'] });
}

/**
 * A test certificate authority, and a certificate it signed for `name`, in `folder`. Returns the
 * files' paths.
 */
export function makeTestAuthority(folder, names = ['localhost']) {
  mkdirSync(folder, { recursive: true });
  const file = (name) => join(folder, name);
  openssl(['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-days', '2', '-subj',
    '/CN=Harlune test update authority', '-keyout', file('ca.key'), '-out', file('ca.pem')]);
  const sets = [];
  for (const name of names) {
    const stem = `server-${name}`;
    writeFileSync(file(`${stem}.ext`), `subjectAltName=DNS:${name}\n`);
    openssl(['req', '-newkey', 'rsa:2048', '-nodes', '-subj', `/CN=${name}`,
      '-keyout', file(`${stem}.key`), '-out', file(`${stem}.csr`)]);
    openssl(['x509', '-req', '-in', file(`${stem}.csr`), '-CA', file('ca.pem'), '-CAkey',
      file('ca.key'), '-CAcreateserial', '-days', '2', '-extfile', file(`${stem}.ext`),
      '-out', file(`${stem}.pem`)]);
    sets.push({ name, cert: file(`${stem}.pem`), key: file(`${stem}.key`) });
  }
  return { ca: file('ca.pem'), servers: sets };
}

/**
 * Serves `root` over https with the certificate `server`. `behave(path, kind)` sets what a path
 * answers: { status }, { redirect }, { truncate: true }, { body }, or { gate }, a promise the
 * answer waits for; `requests` counts the requests per path; `present(server)` shows another
 * certificate to the connections that follow.
 */
export async function startUpdateHost({ root, server }) {
  const behaviours = new Map();
  const requests = new Map();
  const https = createServer(
    { cert: readFileSync(server.cert), key: readFileSync(server.key) },
    async (request, response) => {
      const path = new URL(request.url, 'https://localhost').pathname;
      requests.set(path, (requests.get(path) ?? 0) + 1);
      const behaviour = behaviours.get(path) ?? {};
      await behaviour.gate;
      if (behaviour.status) {
        response.writeHead(behaviour.status).end();
        return;
      }
      if (behaviour.redirect) {
        response.writeHead(302, { Location: behaviour.redirect }).end();
        return;
      }
      const file = join(root, path);
      const body = behaviour.body ?? (existsSync(file) ? readFileSync(file) : null);
      if (body === null) {
        response.writeHead(404).end();
        return;
      }
      if (behaviour.truncate) {
        response.writeHead(200, { 'Content-Length': body.length });
        response.write(body.subarray(0, body.length >> 1), () => response.socket.destroy());
        return;
      }
      response.writeHead(200, { 'Content-Length': body.length }).end(body);
    },
  );
  await new Promise((resolve, reject) => {
    https.once('error', reject);
    https.listen({ port: UPDATE_HOST_PORT, host: '::', ipv6Only: false }, resolve);
  });
  return {
    behave: (path, behaviour) => behaviours.set(path, behaviour),
    forget: (path) => behaviours.delete(path),
    requests: (path) => requests.get(path) ?? 0,
    present: (other) => https.setSecureContext({ cert: readFileSync(other.cert), key: readFileSync(other.key) }),
    close: () => new Promise((resolve) => { https.closeAllConnections(); https.close(resolve); }),
  };
}
