import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { AuthClient } from '@supabase/auth-js';
import { startSim, KEY, PASSWORD, ASHA, signIn, refresh, control, claimsOf } from './helpers.mjs';

let sim;
before(async () => {
  sim = await startSim();
});
after(() => sim.close());

function memoryStorage() {
  const m = new Map();
  return {
    getItem: (k) => m.get(k) ?? null,
    setItem: (k, v) => void m.set(k, v),
    removeItem: (k) => void m.delete(k),
  };
}

const client = () => new AuthClient({
  url: `${sim.base}/auth/v1`,
  headers: { apikey: KEY },
  storage: memoryStorage(),
  autoRefreshToken: false,
  persistSession: true,
  detectSessionInUrl: false,
});

test('official client signs in, refreshes with a rotated token and signs out', async () => {
  await control(sim.base, '/reset', {});
  const c = client();
  const { data, error } = await c.signInWithPassword({ email: ASHA, password: PASSWORD });
  assert.equal(error, null);
  const first = data.session;
  assert.equal(first.token_type, 'bearer');
  assert.equal(first.user.email, ASHA);
  assert.ok(first.expires_at > Date.now() / 1000);

  const r = await c.refreshSession();
  assert.equal(r.error, null);
  assert.notEqual(r.data.session.refresh_token, first.refresh_token);
  assert.notEqual(r.data.session.access_token, first.access_token);

  const out = await c.signOut();
  assert.equal(out.error, null);
  // Sign-out revokes the session's refresh tokens.
  const again = await refresh(sim.base, r.data.session.refresh_token);
  assert.equal(again.status, 400);
  assert.equal(again.body.error_code, 'refresh_token_not_found');
  const log = await control(sim.base, '/requests?path=/auth/v1/logout');
  assert.equal(log.at(-1).status, 204);
});

test('official client sees the error codes of refused sign-ins', async () => {
  await control(sim.base, '/reset', {});
  const cases = [
    [{ email: ASHA, password: 'wrong' }, 400, 'invalid_credentials'],
    [{ email: 'nobody@quillbay.test', password: PASSWORD }, 400, 'invalid_credentials'],
    [{ email: 'meera.pillai@quillbay.test', password: PASSWORD }, 400, 'email_not_confirmed'],
    [{ email: ASHA, password: '' }, 400, 'validation_failed'],
  ];
  for (const [creds, status, code] of cases) {
    const { data, error } = await client().signInWithPassword(creds);
    assert.equal(data.session, null, code);
    assert.equal(error.status, status, code);
    assert.equal(error.code, code);
  }
});

test('claims carry name, company and permissions in the shapes the platform issues', async () => {
  await control(sim.base, '/reset', {});
  const asha = claimsOf((await signIn(sim.base, ASHA)).access_token);
  assert.equal(asha.name, 'Asha Verma');
  assert.equal(asha.company_id, 'co-sunrise');
  assert.deepEqual(asha.permissions, ['TLVH', 'TQBK']);
  assert.equal(asha.exp - asha.iat, 3600);

  const karan = claimsOf((await signIn(sim.base, 'karan.shah@quillbay.test')).access_token);
  assert.equal(karan.name, undefined);
  assert.equal(karan.user_metadata.full_name, 'Karan Shah');

  const dev = claimsOf((await signIn(sim.base, 'dev.iyer@quillbay.test')).access_token);
  assert.equal(dev.permissions, 'TQBK TRPT');

  const noor = claimsOf((await signIn(sim.base, 'noor.khan@quillbay.test')).access_token);
  assert.equal(noor.company_id, undefined);

  await control(sim.base, '/token-lifetime', { seconds: 90 });
  const short = claimsOf((await signIn(sim.base, ASHA)).access_token);
  assert.equal(short.exp - short.iat, 90);
});

test('a used refresh token works only inside the reuse window; unknown ones are refused', async () => {
  await control(sim.base, '/reset', {});
  const s = await signIn(sim.base);
  const a = await refresh(sim.base, s.refresh_token);
  assert.equal(a.status, 200);
  // Inside the window the same child token comes back (two tabs refreshing together).
  const b = await refresh(sim.base, s.refresh_token);
  assert.equal(b.status, 200);
  assert.equal(b.body.refresh_token, a.body.refresh_token);

  await control(sim.base, '/options', { refreshReuseSeconds: 0 });
  await new Promise((r) => setTimeout(r, 5));
  const c = await refresh(sim.base, s.refresh_token);
  assert.equal(c.status, 400);
  assert.deepEqual(c.body, { code: 400, error_code: 'refresh_token_already_used', msg: 'Invalid Refresh Token: Already Used' });

  const d = await refresh(sim.base, 'not-a-token');
  assert.equal(d.body.error_code, 'refresh_token_not_found');
});

test('repeated failures are rate limited with 429', async () => {
  await control(sim.base, '/reset', {});
  const codes = [];
  for (let i = 0; i < 6; i++) {
    const { error } = await client().signInWithPassword({ email: ASHA, password: `wrong-${i}` });
    codes.push(`${error.status} ${error.code}`);
  }
  assert.deepEqual(codes.slice(4), ['400 invalid_credentials', '429 over_request_rate_limit']);
  // The right password is refused too until the minute has passed.
  const { error } = await client().signInWithPassword({ email: ASHA, password: PASSWORD });
  assert.equal(error.code, 'over_request_rate_limit');
});

test('raw refusals: missing or wrong apikey, malformed JSON, unknown grant', async () => {
  const post = (path, headers, body) => fetch(`${sim.base}${path}`, { method: 'POST', headers, body });
  let r = await post('/auth/v1/token?grant_type=password', { 'content-type': 'application/json' }, '{}');
  assert.equal(r.status, 401);
  assert.deepEqual(await r.json(), { message: 'No API key found in request', hint: 'No `apikey` request header or url param was found.' });
  assert.ok(r.headers.get('date'));

  r = await post('/auth/v1/token?grant_type=password', { apikey: 'other' }, '{}');
  assert.equal(r.status, 401);
  assert.equal((await r.json()).message, 'Invalid API key');

  r = await post('/auth/v1/token?grant_type=password', { apikey: KEY }, '{"email":');
  assert.equal(r.status, 400);
  assert.equal((await r.json()).error_code, 'bad_json');

  r = await post('/auth/v1/token?grant_type=magic', { apikey: KEY }, '{}');
  assert.equal((await r.json()).error_code, 'unsupported_grant_type');

  r = await post('/auth/v1/logout', { apikey: KEY });
  assert.equal(r.status, 401);
});
