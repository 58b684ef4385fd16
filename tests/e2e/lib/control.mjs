// The reference console's control page, driven over HTTP as a signed-in person: what a test needs
// made on the console's side, such as a six-digit enrol code.
import { PASSWORD } from './places.mjs';

function sessionCookie(response) {
  const cookie = response.headers
    .getSetCookie()
    .map((line) => line.split(';')[0])
    .find((pair) => pair.startsWith('harlune_session='));
  if (!cookie) {
    throw new Error(`no session from the sign-in (${response.status})`);
  }
  return cookie;
}

async function post(origin, path, fields, cookie) {
  return fetch(`${origin}/console${path}`, {
    method: 'POST',
    redirect: 'manual',
    headers: {
      Origin: origin,
      'Content-Type': 'application/x-www-form-urlencoded',
      ...(cookie ? { Cookie: cookie } : {}),
    },
    body: new URLSearchParams(fields).toString(),
  });
}

/** Signs in as `email` and has the control page make a six-digit enrol code for `person`. */
export async function makeCode(origin, email, person) {
  const cookie = sessionCookie(await post(origin, '/login', { email, password: PASSWORD }));
  const page = await post(origin, '/dev/control', { action: 'make_code', person }, cookie);
  const html = await page.text();
  const found = /<code id="secret">(\d{6})<\/code>/.exec(html);
  if (!found) {
    throw new Error(`no code on the control page (${page.status})`);
  }
  return found[1];
}
