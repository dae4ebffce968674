// The hub over each transport: WebSockets, Server-Sent Events and long polling, proven with the
// official JavaScript client, the levers that refuse WebSockets and event streams (the client
// falls back as it would behind a school's proxy), and the wire of the HTTP transports byte by byte.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import * as signalR from '@microsoft/signalr';
import { startSim, signIn, control, until, sleep, ASHA, KARAN } from './helpers.mjs';

const RS = '\x1e';
const HUB = '/hubs/study/livetest';
const { HttpTransportType } = signalR;
const TRANSPORTS = ['WebSockets', 'ServerSentEvents', 'LongPolling'];

let sim;
before(async () => {
  sim = await startSim({ students: false });
});
after(() => sim.close());

async function reset() {
  await control(sim.base, '/reset', {});
}

async function hostConnection({ transport, reconnect = [0, 50, 100] } = {}) {
  const session = await signIn(sim.base, ASHA);
  const conn = new signalR.HubConnectionBuilder()
    .withUrl(`${sim.base}${HUB}`, {
      accessTokenFactory: () => session.access_token,
      ...(transport && { transport: HttpTransportType[transport] }),
    })
    .withAutomaticReconnect(reconnect)
    .configureLogging(signalR.LogLevel.None)
    .build();
  const events = [];
  for (const name of ['lobby', 'question', 'answered', 'locked', 'revealed', 'finished']) {
    conn.on(name, (payload) => {
      events.push({ name, payload });
    });
  }
  await conn.start();
  return { conn, events };
}

const newRun = () => control(sim.base, '/runs', { email: ASHA, testId: 'lt-kinematics', batchIds: ['b-phy-we'] });
const transportsInUse = async () => (await control(sim.base, '/hub/connections')).map((c) => c.transport);

test('negotiate offers the three transports in ASP.NET Core\'s order', async () => {
  const { access_token: t } = await signIn(sim.base);
  const r = await fetch(`${sim.base}${HUB}/negotiate?negotiateVersion=1`, { method: 'POST', headers: { authorization: `Bearer ${t}` } });
  const body = await r.json();
  assert.deepEqual(body.availableTransports, [
    { transport: 'WebSockets', transferFormats: ['Text', 'Binary'] },
    { transport: 'ServerSentEvents', transferFormats: ['Text'] },
    { transport: 'LongPolling', transferFormats: ['Text', 'Binary'] },
  ]);
});

for (const transport of TRANSPORTS) {
  test(`the official client hosts a run over ${transport}, survives a drop and a Close, and stops`, async () => {
    await reset();
    const run = await newRun();
    const { conn, events } = await hostConnection({ transport });
    const seen = [];
    conn.onreconnecting((e) => seen.push(`reconnecting: ${e?.message ?? ''}`));
    conn.onreconnected(() => seen.push('reconnected'));
    conn.onclose((e) => seen.push(`closed: ${e?.message ?? ''}`));
    try {
      assert.deepEqual(await transportsInUse(), [transport]);
      assert.equal((await conn.invoke('Host', run.id)).status, 'LOBBY');
      await control(sim.base, `/runs/${run.id}/join`, { count: 3 });
      await until(() => events.filter((e) => e.name === 'lobby').length === 3);
      await conn.invoke('ShowQuestion', run.id, 0);
      await control(sim.base, `/runs/${run.id}/answer`, { count: 2 });
      await until(() => events.filter((e) => e.name === 'answered').at(-1)?.payload.count === 2);

      // The network dies under the connection; the client reconnects over the same transport.
      const firstId = conn.connectionId;
      assert.deepEqual(await control(sim.base, '/hub/drop', { sessionId: run.id }), { dropped: 1 });
      await until(() => seen.includes('reconnected'), { timeout: 5000 });
      assert.notEqual(conn.connectionId, firstId);
      assert.deepEqual(await transportsInUse(), [transport]);
      await conn.invoke('Host', run.id);
      await conn.invoke('Lock', run.id);
      await until(() => events.some((e) => e.name === 'locked'));

      await control(sim.base, '/hub/close', { email: ASHA, error: 'Restarting', allowReconnect: true });
      await until(() => seen.filter((s) => s === 'reconnected').length === 2, { timeout: 5000 });
      assert.ok(seen.includes('reconnecting: Server returned an error on close: Restarting'), seen.join('\n'));
      await conn.invoke('Host', run.id);
      await conn.invoke('Reveal', run.id);
      await until(() => events.some((e) => e.name === 'revealed'));
    } finally {
      await conn.stop();
    }
    await until(async () => (await transportsInUse()).length === 0);
    assert.equal(seen.at(-1), 'closed: ');
  });
}

test('with WebSockets refused the official client falls back to Server-Sent Events, then to long polling', async () => {
  await reset();
  try {
    await control(sim.base, '/hub/transports', { webSockets: false });
    const sse = await hostConnection();
    assert.deepEqual(await transportsInUse(), ['ServerSentEvents']);
    await sse.conn.stop();

    await control(sim.base, '/hub/transports', { serverSentEvents: false });
    const lp = await hostConnection();
    assert.deepEqual(await transportsInUse(), ['LongPolling']);
    const run = await newRun();
    assert.equal((await lp.conn.invoke('Host', run.id)).status, 'LOBBY');
    await lp.conn.stop();

    // What arrived: a refused upgrade and a refused stream, each after its own negotiation.
    const log = await control(sim.base, `/requests?path=${HUB}`);
    const tried = log.filter((e) => e.path === HUB && e.method === 'GET' && e.transport !== 'LongPolling')
      .map((e) => `${e.transport} ${e.upgrade ? 'upgrade' : e.status ?? 'stream'}`);
    assert.deepEqual(tried, ['WebSockets upgrade', 'ServerSentEvents stream', 'WebSockets upgrade', 'ServerSentEvents 403']);
    assert.equal(log.filter((e) => e.path === `${HUB}/negotiate`).length, 2 + 3);
    assert.deepEqual((await control(sim.base, '/state')).options.refuseServerSentEvents, true);
  } finally {
    await control(sim.base, '/hub/transports', { webSockets: true, serverSentEvents: true });
  }
  assert.deepEqual((await control(sim.base, '/state')).options.refuseWebSockets, false);
});

test('the flood reaches the official client over each transport', async () => {
  for (const transport of TRANSPORTS) {
    await reset();
    const run = await newRun();
    await control(sim.base, `/runs/${run.id}/join`, { count: 2 });
    const { conn, events } = await hostConnection({ transport });
    try {
      await conn.invoke('Host', run.id);
      await conn.invoke('ShowQuestion', run.id, 0);
      const flooded = await control(sim.base, `/runs/${run.id}/flood`, { count: 3000, batch: 50 });
      assert.equal(flooded.sent, 3000);
      // Flooded counts run from 1; the question's own "answered" says 0.
      const flood = () => events.filter((e) => e.name === 'answered' && e.payload.count > 0);
      await until(() => flood().length === 3000, { timeout: 10000 })
        .catch((e) => assert.fail(`${transport}: ${flood().length} of 3000 (${e.message})`));
      assert.deepEqual(flood().map((e) => e.payload.count), Array.from({ length: 3000 }, (_, i) => i + 1), transport);
    } finally {
      await conn.stop();
    }
  }
});

// ---- the HTTP transports, byte by byte --------------------------------------

async function negotiated() {
  const { access_token: token } = await signIn(sim.base);
  const r = await fetch(`${sim.base}${HUB}/negotiate?negotiateVersion=1`, { method: 'POST', headers: { authorization: `Bearer ${token}` } });
  const { connectionToken } = await r.json();
  return { token, url: `${sim.base}${HUB}?id=${encodeURIComponent(connectionToken)}` };
}

const post = (url, token, text) =>
  fetch(url, { method: 'POST', headers: { authorization: `Bearer ${token}`, 'content-type': 'text/plain;charset=UTF-8' }, body: text });

test('raw Server-Sent Events: data lines, sends by POST, one stream per token', async () => {
  await reset();
  const run = await newRun();
  const { token, url } = await negotiated();
  const abort = new AbortController();
  const stream = await fetch(url, { headers: { accept: 'text/event-stream', authorization: `Bearer ${token}` }, signal: abort.signal });
  assert.equal(stream.status, 200);
  assert.equal(stream.headers.get('content-type'), 'text/event-stream');
  assert.equal(stream.headers.get('cache-control'), 'no-cache');
  let text = '';
  const reading = (async () => {
    const decoder = new TextDecoder();
    try {
      for await (const chunk of stream.body) text += decoder.decode(chunk, { stream: true });
    } catch {
      // aborted below
    }
  })();
  const events = () => text.split('\r\n\r\n').slice(0, -1).map((e) => e.split('\r\n').filter((l) => l.startsWith('data: ')).map((l) => l.slice(6)).join('\n'))
    .filter(Boolean);
  try {
    await until(() => text.startsWith(':\r\n'));
    assert.equal((await post(url, token, `{"protocol":"json","version":1}${RS}`)).status, 200);
    await until(() => events().length === 1);
    assert.deepEqual(events(), [`{}${RS}`]);
    // Two invocations in one POST; one event per message.
    await post(url, token, JSON.stringify({ type: 1, invocationId: '0', target: 'Host', arguments: [run.id] }) + RS +
      JSON.stringify({ type: 1, invocationId: '1', target: 'Lock', arguments: [run.id] }) + RS);
    await until(() => events().length === 3);
    const answers = events().slice(1).map((e) => JSON.parse(e.slice(0, -1)));
    const [host, lock] = ['0', '1'].map((id) => answers.find((a) => a.invocationId === id));
    assert.equal(host.result.status, 'LOBBY');
    assert.match(lock.error, /No question is open/);
    assert.deepEqual(await transportsInUse(), ['ServerSentEvents']);

    // The token opened its stream; a second one finds nothing.
    const again = await fetch(url, { headers: { accept: 'text/event-stream', authorization: `Bearer ${token}` } });
    assert.equal(again.status, 404);
    // Long polling's goodbye is not for event streams.
    assert.equal((await fetch(url, { method: 'DELETE' })).status, 400);
  } finally {
    abort.abort();
    await reading;
  }
  // Closing the stream ends the connection; its token is gone with it.
  await until(async () => (await transportsInUse()).length === 0);
  await sleep(5);
  assert.equal((await post(url, token, `{"type":6}${RS}`)).status, 404);
});

test('raw long polling: the first poll opens, polls carry what is queued, DELETE ends with 204', async () => {
  await reset();
  await control(sim.base, '/options', { pingIntervalMs: 150 });
  try {
    const run = await newRun();
    const { token, url } = await negotiated();
    const auth = { authorization: `Bearer ${token}` };
    const first = await fetch(`${url}&_=1`, { headers: auth });
    assert.deepEqual([first.status, await first.text()], [200, '']);
    assert.equal((await post(url, token, `{"protocol":"json","version":1}${RS}`)).status, 200);
    await post(url, token, JSON.stringify({ type: 1, invocationId: '0', target: 'Host', arguments: [run.id] }) + RS);
    // Both answers wait for the next poll and come together.
    await sleep(20);
    const second = await fetch(`${url}&_=2`, { headers: auth });
    assert.equal(second.status, 200);
    const records = (await second.text()).split(RS).slice(0, -1).map((r) => JSON.parse(r));
    assert.deepEqual(records[0], {});
    assert.equal(records[1].result.status, 'LOBBY');

    // An idle poll is held until the server's ping.
    const third = await fetch(`${url}&_=3`, { headers: auth });
    assert.equal(await third.text(), `{"type":6}${RS}`);

    // A held poll is ended with 204 by the DELETE; later polls find nothing.
    await control(sim.base, '/options', { pingIntervalMs: 60000 });
    const held = fetch(`${url}&_=4`, { headers: auth });
    await sleep(50);
    const deleted = await fetch(url, { method: 'DELETE', headers: auth });
    assert.equal(deleted.status, 202);
    assert.equal((await held).status, 204);
    await until(async () => (await transportsInUse()).length === 0);
    await sleep(5);
    const after = await fetch(`${url}&_=5`, { headers: auth });
    assert.ok([204, 404].includes(after.status), String(after.status));
  } finally {
    await control(sim.base, '/options', { pingIntervalMs: 60000 });
  }
});

test('a long-polling client that waits on a poll stays; one that stops polling is dropped', async () => {
  await reset();
  await control(sim.base, '/options', { clientTimeoutMs: 200 });
  try {
    const { token, url } = await negotiated();
    const auth = { authorization: `Bearer ${token}` };
    await fetch(`${url}&_=1`, { headers: auth });
    await post(url, token, `{"protocol":"json","version":1}${RS}`);
    const abort = new AbortController();
    const waiting = fetch(`${url}&_=2`, { headers: auth, signal: abort.signal }).then((r) => r.text());
    assert.equal(await waiting, `{}${RS}`);
    // Waiting on a poll for longer than the client time-out: still there.
    const held = fetch(`${url}&_=3`, { headers: auth, signal: abort.signal }).catch(() => null);
    await sleep(400);
    assert.deepEqual(await transportsInUse(), ['LongPolling']);
    abort.abort();
    await held;
    // No poll and nothing sent: dropped.
    await until(async () => (await transportsInUse()).length === 0, { timeout: 2000 });
  } finally {
    await control(sim.base, '/options', { clientTimeoutMs: 30000 });
  }
});

test('the HTTP transports refuse a missing or wrong token like the upgrade does', async () => {
  await reset();
  const { url } = await negotiated();
  assert.equal((await fetch(`${sim.base}${HUB}`, { headers: { accept: 'text/event-stream' } })).status, 400);
  assert.equal((await fetch(url, { headers: { accept: 'text/event-stream' } })).status, 401);
  assert.equal((await fetch(url)).status, 401);
  assert.equal((await fetch(`${sim.base}${HUB}?id=nope`)).status, 404);
  assert.equal((await post(`${sim.base}${HUB}?id=nope`, 'x', `{}${RS}`)).status, 404);
  assert.equal((await fetch(`${sim.base}${HUB}?id=nope`, { method: 'PUT' })).status, 405);
});

test('with the hub checking every request, a later poll, send or goodbye needs a current token of the connection\'s user', async () => {
  await reset();
  try {
    // A token lives at least a second: its expiry counts in whole seconds from its issue.
    await control(sim.base, '/token-lifetime', { seconds: 2 });
    const { token, url } = await negotiated();
    const { access_token: karans } = await signIn(sim.base, KARAN);
    const auth = (t) => (t ? { authorization: `Bearer ${t}` } : {});
    assert.equal((await fetch(`${url}&_=1`, { headers: auth(token) })).status, 200);

    // Only at connect, by default: a send without a token goes through.
    assert.equal((await fetch(url, { method: 'POST', body: `{"protocol":"json","version":1}${RS}` })).status, 200);
    assert.equal((await fetch(`${url}&_=2`, { headers: auth(token) })).status, 200); // the handshake answer

    assert.deepEqual((await control(sim.base, '/hub/auth', { everyRequest: true })).options.hubAuthEveryRequest, true);
    assert.equal((await post(url, token, `{"type":6}${RS}`)).status, 200);
    assert.equal((await fetch(url, { method: 'POST', body: `{"type":6}${RS}` })).status, 401);
    assert.equal((await post(url, karans, `{"type":6}${RS}`)).status, 401);
    assert.equal((await fetch(`${url}&access_token=${encodeURIComponent(token)}`, { method: 'POST', body: `{"type":6}${RS}` })).status, 200);

    // The connection's token expires while it stands: refused, and a fresh one goes through.
    await sleep(2100);
    assert.equal((await post(url, token, `{"type":6}${RS}`)).status, 401);
    assert.equal((await fetch(`${url}&_=3`, { headers: auth(token) })).status, 401);
    const { access_token: fresh } = await signIn(sim.base);
    assert.equal((await post(url, fresh, `{"type":6}${RS}`)).status, 200);
    assert.equal((await fetch(url, { method: 'DELETE', headers: auth(fresh) })).status, 202);

    const refused = (await control(sim.base, `/requests?path=${HUB}`)).filter((e) => e.status === 401);
    assert.deepEqual(refused.map((e) => e.user), [null, 'karan.shah@quillbay.test', '(expired)', '(expired)']);
    assert.ok(refused.every((e) => e.tokenId === null || /^[0-9a-f]{12}$/.test(e.tokenId)));
  } finally {
    await control(sim.base, '/hub/auth', { everyRequest: false });
    await control(sim.base, '/token-lifetime', { seconds: 3600 });
  }
});
