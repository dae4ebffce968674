// Shared set-up: an in-process simulator on a free loopback port, and small clients.
import { createSimServer } from '../src/server.mjs';
import { DEMO_AUTH_KEY } from '../src/world.mjs';

export const KEY = DEMO_AUTH_KEY;
export const PASSWORD = 'quillbay-demo';
export const ASHA = 'asha.verma@quillbay.test';
export const KARAN = 'karan.shah@quillbay.test';
export const DEV = 'dev.iyer@quillbay.test';

export async function startSim(options = {}) {
  const sim = createSimServer({ pingIntervalMs: 60000, ...options });
  const base = await sim.listen(0);
  return Object.assign(sim, { base });
}

export async function signIn(base, email = ASHA) {
  const r = await fetch(`${base}/auth/v1/token?grant_type=password`, {
    method: 'POST',
    headers: { apikey: KEY, 'content-type': 'application/json' },
    body: JSON.stringify({ email, password: PASSWORD }),
  });
  if (r.status !== 200) throw new Error(`sign-in ${email}: ${r.status}`);
  return r.json();
}

export async function refresh(base, refreshToken) {
  const r = await fetch(`${base}/auth/v1/token?grant_type=refresh_token`, {
    method: 'POST',
    headers: { apikey: KEY, 'content-type': 'application/json' },
    body: JSON.stringify({ refresh_token: refreshToken }),
  });
  return { status: r.status, body: await r.json() };
}

export async function gql(base, token, query, variables = {}) {
  const headers = { 'content-type': 'application/json', accept: 'application/json' };
  if (token) headers.authorization = `Bearer ${token}`;
  const r = await fetch(`${base}/graphql`, { method: 'POST', headers, body: JSON.stringify({ query, variables }) });
  const text = await r.text();
  let body;
  try {
    body = JSON.parse(text);
  } catch {
    body = text;
  }
  return { status: r.status, body, headers: r.headers };
}

export async function control(base, path, body, method = body === undefined ? 'GET' : 'POST') {
  const r = await fetch(`${base}/__control${path}`, {
    method,
    headers: { 'content-type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  return r.json();
}

export const claimsOf = (jwt) => JSON.parse(Buffer.from(jwt.split('.')[1], 'base64url').toString('utf8'));

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export async function until(check, { timeout = 3000, every = 10 } = {}) {
  const end = Date.now() + timeout;
  for (;;) {
    const v = await check();
    if (v) return v;
    if (Date.now() > end) throw new Error('condition not met in time');
    await sleep(every);
  }
}
