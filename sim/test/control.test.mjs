import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import * as signalR from '@microsoft/signalr';
import { startSim, signIn, gql, control, until, ASHA, KEY, PASSWORD } from './helpers.mjs';
import { csvField } from '../src/report.mjs';
import { TESTS } from '../src/seed.mjs';

let sim;
before(async () => {
  sim = await startSim({ students: false });
});
after(() => sim.close());

const RESULT = 'query R($sessionId: String!) { QuillBay_tutorLiveTestResult(sessionId: $sessionId) { leaderboard { name } } }';

// A strict RFC 4180 reader: quoted fields may hold commas, doubled quotes and line breaks.
function parseCsv(text) {
  const rows = [];
  let row = [], field = '', i = 0, quoted = false;
  while (i < text.length) {
    const ch = text[i];
    if (quoted) {
      if (ch === '"' && text[i + 1] === '"') { field += '"'; i += 2; continue; }
      if (ch === '"') { quoted = false; i++; continue; }
      field += ch; i++; continue;
    }
    if (ch === '"' && field === '') { quoted = true; i++; continue; }
    assert.notEqual(ch, '"', 'a bare quote inside an unquoted field');
    if (ch === ',') { row.push(field); field = ''; i++; continue; }
    if (ch === '\r' && text[i + 1] === '\n') { row.push(field); rows.push(row); row = []; field = ''; i += 2; continue; }
    field += ch; i++;
  }
  assert.equal(field + row.join(''), '', 'text after the last CRLF');
  return rows;
}

const COMPANIES = 'query TeacherMyCompanies { QuillBay_myCompanies { companyId name roleName isActive } }';

test('faults: a status and body for the next N matching requests, then normal service', async () => {
  await control(sim.base, '/reset', {});
  const { access_token: t } = await signIn(sim.base);
  await control(sim.base, '/faults', { path: '/graphql', operationName: 'TeacherMyCompanies', count: 2, status: 502, body: '<html>Bad gateway</html>' });
  const statuses = [];
  for (let i = 0; i < 3; i++) statuses.push((await gql(sim.base, t, COMPANIES)).status);
  assert.deepEqual(statuses, [502, 502, 200]);

  await control(sim.base, '/faults', { path: '/auth/v1/token', status: 503, body: { message: 'down' } });
  const r = await fetch(`${sim.base}/auth/v1/token?grant_type=password`, { method: 'POST', headers: { apikey: KEY }, body: '{}' });
  assert.deepEqual([r.status, await r.json()], [503, { message: 'down' }]);

  await assert.rejects(control(sim.base, '/faults', { path: 'graphql', status: 500 }).then((b) => {
    if (b.error) throw new Error(b.error);
  }), /path must start with/);
});

test('faults: every matching request for a while, then normal service', async () => {
  await control(sim.base, '/reset', {});
  const { access_token: t } = await signIn(sim.base);
  await control(sim.base, '/faults', { path: '/graphql', operationName: 'TeacherMyCompanies', forMs: 300, status: 503 });
  const during = [];
  for (let i = 0; i < 4; i++) during.push((await gql(sim.base, t, COMPANIES)).status);
  assert.deepEqual(during, [503, 503, 503, 503]);
  await new Promise((r) => setTimeout(r, 350));
  assert.equal((await gql(sim.base, t, COMPANIES)).status, 200);
  assert.deepEqual(await control(sim.base, '/faults', undefined, 'GET'), []);
});

test('faults: a delayed answer and one that never comes', async () => {
  await control(sim.base, '/reset', {});
  const { access_token: t } = await signIn(sim.base);
  await control(sim.base, '/faults', { path: '/graphql', delayMs: 150 });
  const started = Date.now();
  assert.equal((await gql(sim.base, t, COMPANIES)).status, 200);
  assert.ok(Date.now() - started >= 140);

  await control(sim.base, '/faults', { path: '/graphql', hang: true });
  await assert.rejects(fetch(`${sim.base}/graphql`, {
    method: 'POST',
    headers: { authorization: `Bearer ${t}`, 'content-type': 'application/json' },
    body: JSON.stringify({ query: COMPANIES }),
    signal: AbortSignal.timeout(200),
  }), /aborted|timeout/i);
  assert.equal((await gql(sim.base, t, COMPANIES)).status, 200, 'only the next request hangs');
});

test('clock skew moves Date headers and serverNow alike', async () => {
  await control(sim.base, '/reset', {});
  await control(sim.base, '/clock', { skewMs: 3_600_000 });
  const r = await fetch(`${sim.base}/`);
  const skew = Date.parse(r.headers.get('date')) - Date.now();
  assert.ok(Math.abs(skew - 3_600_000) < 2000, `Date header skew ${skew}`);
  const run = await control(sim.base, '/runs', { email: ASHA, testId: 'lt-kinematics', batchIds: ['b-phy-we'] });
  const snap = (await control(sim.base, `/runs/${run.id}`)).snapshot;
  assert.ok(Math.abs(snap.serverNow - Date.now() - 3_600_000) < 1000);
  // Tokens are stamped on the server's clock too.
  const s = await signIn(sim.base);
  assert.ok(Math.abs(s.expires_at - (Date.now() / 1000 + 3600 + 3600)) < 5);
});

test('the request log shows what arrived, never a password or token', async () => {
  await control(sim.base, '/reset', {});
  const s = await signIn(sim.base);
  await gql(sim.base, s.access_token, COMPANIES);
  await fetch(`${sim.base}/auth/v1/token?grant_type=refresh_token`, { method: 'POST', headers: { apikey: KEY }, body: JSON.stringify({ refresh_token: s.refresh_token }) });
  const log = await control(sim.base, '/requests');
  const text = JSON.stringify(log);
  for (const secret of [PASSWORD, s.access_token, s.refresh_token, KEY]) assert.equal(text.includes(secret), false);
  assert.deepEqual(log.map((e) => [e.path, e.status]), [['/auth/v1/token', 200], ['/graphql', 200], ['/auth/v1/token', 200]]);
  assert.deepEqual([log[0].body.password, log[0].apikey], ['[redacted]', 'valid']);
  assert.deepEqual([log[1].operationName, log[1].user, log[1].authorization], ['TeacherMyCompanies', ASHA, 'bearer']);
  const since = (await control(sim.base, `/requests?since=${log[1].seq}`)).length;
  assert.equal(since, 1);
});

test('students join and answer on command; flood delivers every event to the host', async () => {
  await control(sim.base, '/reset', {});
  const run = await control(sim.base, '/runs', { email: ASHA, testId: 'lt-fractions', wholeCourse: true });
  const joined = await control(sim.base, `/runs/${run.id}/join`, { count: 3, names: ['Late Lakshmi'] });
  assert.equal(joined.lobby.joined, 4);
  assert.equal(joined.lobby.invited, 8);
  assert.equal((await control(sim.base, `/runs/${run.id}/answer`, { count: 1 })).error, 'no open question');

  const session = await signIn(sim.base);
  const conn = new signalR.HubConnectionBuilder()
    .withUrl(`${sim.base}/hubs/study/livetest`, { accessTokenFactory: () => session.access_token })
    .configureLogging(signalR.LogLevel.None)
    .build();
  let answered = 0;
  let lastCount = 0;
  conn.on('answered', (p) => {
    answered++;
    lastCount = p.count;
  });
  await conn.start();
  try {
    await conn.invoke('Host', run.id);
    await conn.invoke('ShowQuestion', run.id, 0);
    const a = await control(sim.base, `/runs/${run.id}/answer`, { studentIds: ['st-050'], numeric: 0.375 });
    assert.deepEqual(a.answered.map((x) => [x.studentId, x.correct]), [['st-050', true]]);
    await until(() => lastCount === 1);

    const before = answered;
    const f = await control(sim.base, `/runs/${run.id}/flood`, { count: 20000, batch: 100 });
    assert.equal(f.sent, 20000);
    assert.equal(f.connections, 1);
    await until(() => answered - before === 20000, { timeout: 10000 });
    assert.equal(lastCount, 20000);
  } finally {
    await conn.stop();
  }
});

test('report: RFC 4180 CSV for the host coaching, 401 and 404 otherwise', async () => {
  await control(sim.base, '/reset', {});
  const { access_token: t } = await signIn(sim.base);
  const url = (id) => `${sim.base}/study/v1/live-tests/${encodeURIComponent(id)}/report.csv`;
  // Morning A holds the names with a comma and with quotes.
  const run = await control(sim.base, '/runs', { email: ASHA, testId: 'lt-kinematics', batchIds: ['b-phy-ma'] });
  await control(sim.base, `/runs/${run.id}/join`, {});
  const r = await fetch(url(run.id), { headers: { authorization: `Bearer ${t}` } });
  assert.equal(r.status, 200);
  assert.match(r.headers.get('content-type'), /^text\/csv/);
  const text = (await r.text()).replace(/^\uFEFF/, '');
  assert.ok(text.endsWith('\r\n'), 'every record ends with CRLF');
  const rows = parseCsv(text);
  assert.deepEqual(rows[0], ['Rank', 'Student', 'Points', 'Correct', 'Answered', 'Total time (s)', 'Medal']);
  assert.ok(rows.every((row) => row.length === rows[0].length));
  // The names read back exactly as the leaderboard has them, commas and quotes included.
  const board = (await gql(sim.base, t, RESULT, { sessionId: run.id })).body.data.QuillBay_tutorLiveTestResult.leaderboard;
  assert.deepEqual(rows.slice(1).map((row) => row[1]), board.map((e) => e.name));
  assert.ok(board.some((e) => e.name.includes(',')) && board.some((e) => e.name.includes('"')), 'seed has awkward names');

  assert.deepEqual(['plain', 'a,b', 'say "hi"', 'two\nlines', '', null].map(csvField),
    ['plain', '"a,b"', '"say ""hi"""', '"two\nlines"', '', '']);

  const seeded = await fetch(url('ses-seed-01'), { headers: { authorization: `Bearer ${t}` } });
  assert.deepEqual(parseCsv((await seeded.text()).replace(/^\uFEFF/, ''))[0].slice(7), ['Q1', 'Q2', 'Q3', 'Q4', 'Q5', 'Q6']);

  assert.equal((await fetch(url('ses-seed-01'))).status, 401);
  assert.equal((await fetch(url('ses-nope'), { headers: { authorization: `Bearer ${t}` } })).status, 404);
  // A run of another coaching is not found for this token.
  const lakeview = await control(sim.base, '/runs', { email: ASHA, testId: 'lt-hindi', batchIds: ['b-hin-1'] });
  assert.equal((await fetch(url(lakeview.id), { headers: { authorization: `Bearer ${t}` } })).status, 404);
});

test('pictures are served from a fixed table; other paths are not found', async () => {
  const png = await fetch(`${sim.base}/media/projectile.png`);
  assert.equal(png.headers.get('content-type'), 'image/png');
  const bytes = Buffer.from(await png.arrayBuffer());
  assert.deepEqual([...bytes.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  const svg = await fetch(`${sim.base}/media/graph.svg`);
  assert.match(await svg.text(), /^<svg /);
  for (const p of ['/media/../package.json', '/media/%2e%2e%2fpackage.json', '/media/nothing.png', '/media/', '/media/GRAPH.svg']) {
    assert.equal((await fetch(`${sim.base}${p}`)).status, 404, p);
  }
});

// A test that shows a picture must get one: no seeded question points at a missing file.
test('every picture a seeded question names is served, and is a picture', async () => {
  const named = TESTS.flatMap((t) => t.questions.map((q) => q.media).filter(Boolean));
  assert.ok(named.length >= 5);
  for (const name of new Set(named)) {
    const r = await fetch(`${sim.base}/media/${name}`);
    assert.equal(r.status, 200, name);
    const bytes = Buffer.from(await r.arrayBuffer());
    if (name.endsWith('.png')) {
      assert.equal(r.headers.get('content-type'), 'image/png', name);
      assert.deepEqual([...bytes.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a], name);
      assert.equal(bytes.subarray(12, 16).toString('ascii'), 'IHDR', name);
      assert.ok(bytes.readUInt32BE(16) > 0 && bytes.readUInt32BE(20) > 0, name);
    } else {
      assert.equal(r.headers.get('content-type'), 'image/svg+xml', name);
      assert.match(bytes.toString('utf8'), /^<svg [^>]*width="\d+" height="\d+"/, name);
    }
  }
});

test('every answer carries a Date header, also errors and unknown routes', async () => {
  for (const [path, init] of [['/', {}], ['/nope', {}], ['/graphql', { method: 'POST' }], ['/auth/v1/token', { method: 'POST' }],
    ['/hubs/study/livetest/negotiate', { method: 'POST' }], ['/__control/state', {}], ['/media/cell.png', {}]]) {
    const r = await fetch(`${sim.base}${path}`, init);
    assert.match(r.headers.get('date') ?? '', /GMT$/, path);
  }
});

test('the control API refuses bad input clearly', async () => {
  const post = async (path, body) => {
    const r = await fetch(`${sim.base}/__control${path}`, { method: 'POST', body });
    return [r.status, (await r.json()).error];
  };
  const cases = [
    ['/options', '{"tokenLifetimeSeconds":', 400, /^malformed JSON/],
    ['/options', '{"nope": 1}', 400, /^unknown option nope$/],
    ['/options', '{"students": "yes"}', 400, /^students must be a boolean$/],
    ['/runs/ses-none/join', '{}', 404, /^no run ses-none$/],
    ['/runs', '{"testId": "lt-none"}', 400, /^unknown testId$/],
    ['/nothing', '{}', 404, /^no control route/],
  ];
  for (const [path, body, status, error] of cases) {
    const [s, e] = await post(path, body);
    assert.equal(s, status, path);
    assert.match(e, error, path);
  }
  assert.equal((await fetch(`${sim.base}/`)).status, 200);
});

test('a long class, its report as served, and the network going away for a while', async () => {
  await control(sim.base, '/reset', {});
  const run = await control(sim.base, '/runs', { email: ASHA, testId: 'lt-optics', wholeCourse: true, questionCount: 10 });
  assert.equal(run.questionCount, 10);
  const report = await control(sim.base, `/runs/${run.id}/report`);
  assert.match(report.csv, /^\uFEFFRank,Student,/);
  assert.equal(report.sha256.length, 64);

  const down = await control(sim.base, '/network', { downMs: 300 });
  assert.equal(down.downMs, 300);
  const started = Date.now();
  await assert.rejects(fetch(`${sim.base}/`));
  assert.ok(Date.now() - started >= 250, 'held until the network is back');
  assert.equal((await fetch(`${sim.base}/`)).status, 200);
});
