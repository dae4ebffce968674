// /__control/... — the test harness's levers. JSON in, JSON out, loopback callers only.
import { isLoopback, parseJson, sendJson } from './http-util.mjs';
import { DEFAULTS } from './world.mjs';
import { createHash } from 'node:crypto';
import { flood } from './hub/livetest.mjs';
import { reportCsv } from './report.mjs';

const SETTABLE = new Set(Object.keys(DEFAULTS).filter((k) => !['jwtSecret', 'seed'].includes(k)));

function runRow(run) {
  return {
    id: run.id, testId: run.testId, title: run.title, status: run.status, host: run.hostName,
    companyId: run.companyId, invited: run.invited.length, joined: run.joined.size,
    questionIndex: run.qIndex, questionState: run.qState, auto: run.auto, paused: run.paused,
  };
}

export function controlRoute(ctx) {
  const { world, hub, faults, log } = ctx;
  const routes = [];
  const on = (method, pattern, fn) => routes.push({ method, re: new RegExp(`^/__control${pattern}$`), fn });
  const needRun = (id) => {
    const run = world.runs.get(id);
    if (!run) throw Object.assign(new Error(`no run ${id}`), { status: 404 });
    return run;
  };
  const setOptions = (values) => {
    for (const [k, v] of Object.entries(values ?? {})) {
      if (!SETTABLE.has(k)) throw Object.assign(new Error(`unknown option ${k}`), { status: 400 });
      if (typeof v !== typeof DEFAULTS[k]) throw Object.assign(new Error(`${k} must be a ${typeof DEFAULTS[k]}`), { status: 400 });
      world.set(k, v);
    }
    return { options: publicOptions(world) };
  };

  on('POST', '/reset', () => {
    faults.clear();
    log.clear();
    for (const c of hub.select()) c.drop();
    world.reset();
    return { ok: true };
  });
  on('GET', '/state', () => ({ options: publicOptions(world), runs: [...world.runs.values()].map(runRow), connections: hub.connections.size }));
  on('POST', '/options', (b) => setOptions(b));
  on('POST', '/clock', (b) => setOptions({ skewMs: b.skewMs ?? 0 }));
  on('POST', '/token-lifetime', (b) => setOptions({ tokenLifetimeSeconds: b.seconds }));
  on('POST', '/live-tests', (b) => setOptions({ liveTests: b.enabled }));
  on('POST', '/students', (b) => setOptions({ ...(b.enabled !== undefined && { students: b.enabled }), ...(b.timeScale !== undefined && { timeScale: b.timeScale }) }));

  on('GET', '/hub/connections', () => hub.select().map((c) => ({
    connectionId: c.id, email: c.user.email, transport: c.transport.name, runs: [...(c.state.runs?.keys() ?? [])],
  })));
  // The network between the hub and its clients: which transports get through.
  on('POST', '/hub/transports', (b) => setOptions({
    ...(b.webSockets !== undefined && { refuseWebSockets: !b.webSockets }),
    ...(b.serverSentEvents !== undefined && { refuseServerSentEvents: !b.serverSentEvents }),
  }));
  // Whether the hub checks the bearer token on every request of a connection or only on the
  // first (negotiate, the upgrade, the event stream or first poll).
  on('POST', '/hub/auth', (b) => setOptions({
    ...(b.everyRequest !== undefined && { hubAuthEveryRequest: b.everyRequest }),
  }));
  on('POST', '/hub/drop', (b) => {
    const conns = hub.select(b);
    for (const c of conns) c.drop();
    return { dropped: conns.length };
  });
  on('POST', '/hub/close', (b) => {
    const conns = hub.select(b);
    for (const c of conns) c.close(b.error, !!b.allowReconnect);
    return { closed: conns.length };
  });

  on('GET', '/faults', () => faults.list);
  on('POST', '/faults', (b) => {
    try {
      return faults.add(b);
    } catch (e) {
      throw Object.assign(e, { status: 400 });
    }
  });
  on('DELETE', '/faults', () => {
    faults.clear();
    return { ok: true };
  });

  on('GET', '/requests', (_b, url) => log.query({
    since: Number(url.searchParams.get('since') ?? 0),
    path: url.searchParams.get('path') ?? undefined,
    kind: url.searchParams.get('kind') ?? undefined,
  }));
  on('DELETE', '/requests', () => {
    log.clear();
    return { ok: true };
  });

  on('GET', '/runs', () => [...world.runs.values()].map(runRow));
  on('POST', '/runs', (b) => {
    const user = world.userByEmail(b.email ?? 'asha.verma@quillbay.test');
    if (!user) throw Object.assign(new Error('unknown email'), { status: 400 });
    const test = world.tests.get(b.testId);
    if (!test) throw Object.assign(new Error('unknown testId'), { status: 400 });
    try {
      return world.createRun(user, test.companyId, b, { questionCount: b.questionCount }).session();
    } catch (e) {
      throw Object.assign(e, { status: 400 });
    }
  });
  on('GET', '/runs/([^/]+)', (_b, _u, [id]) => ({ ...runRow(needRun(id)), snapshot: needRun(id).snapshot() }));
  // What the report download serves, to check a saved file against.
  on('GET', '/runs/([^/]+)/report', (_b, _u, [id]) => {
    const bytes = reportCsv(needRun(id));
    return { bytes: bytes.length, sha256: createHash('sha256').update(bytes).digest('hex'), csv: bytes.toString('utf8') };
  });
  // The panel's own network goes away: hub connections die at once and every other request
  // (the control API excepted) waits unanswered until the network is back, then fails.
  on('POST', '/network', (b) => {
    const downMs = Number(b.downMs) > 0 ? Number(b.downMs) : 0;
    for (const c of hub.select()) c.drop();
    faults.blackout(downMs);
    return { downMs };
  });
  on('POST', '/runs/([^/]+)/join', (b, _u, [id]) => {
    const run = needRun(id);
    let who = run.notJoined();
    if (Array.isArray(b.studentIds)) who = who.filter((s) => b.studentIds.includes(s.id));
    who = who.slice(0, b.count ?? who.length);
    // Named late joiners were not invited: the lobby may then show more joined than invited.
    const guests = (b.names ?? []).map((name, i) => ({ id: `guest-${run.joined.size + i + 1}-${Date.now()}`, name: String(name) }));
    const joined = [...who, ...guests].filter((s) => run.join(s)).map((s) => s.id);
    return { joined, lobby: run.lobbyInfo() };
  });
  on('POST', '/runs/([^/]+)/answer', (b, _u, [id]) => {
    const run = needRun(id);
    const q = run.question;
    if (!q || run.qState !== 'OPEN') throw Object.assign(new Error('no open question'), { status: 409 });
    let who = [...run.joined.keys()].filter((sid) => !run.answers[run.qIndex].has(sid));
    if (Array.isArray(b.studentIds)) who = who.filter((sid) => b.studentIds.includes(sid));
    who = who.slice(0, b.count ?? who.length);
    const given = b.optionIds !== undefined || b.numeric !== undefined ? { optionIds: b.optionIds, numeric: b.numeric } : null;
    const answers = who.map((sid) => (given ? run.answer(sid, given) : run.sim.answerAs(sid, q, undefined, b.correct)));
    return { answered: answers.filter(Boolean), count: run.answeredInfo() };
  });
  on('POST', '/runs/([^/]+)/flood', async (b, _u, [id]) => {
    const run = needRun(id);
    const count = Math.min(Number(b.count) || 1000, 5_000_000);
    return flood(run, hub.select({ sessionId: id }), { count, batch: Math.max(1, Number(b.batch) || 50) });
  });

  return async function serveControl(req, res, url, rawBody) {
    if (!isLoopback(req.socket.remoteAddress)) return sendJson(res, 403, { error: 'control API is loopback-only' });
    const route = routes.find((r) => r.method === req.method && r.re.test(url.pathname));
    if (!route) return sendJson(res, 404, { error: `no control route ${req.method} ${url.pathname}` });
    const parsed = parseJson(rawBody);
    if (!parsed.ok) return sendJson(res, 400, { error: `malformed JSON: ${parsed.error}` });
    const body = parsed.value && typeof parsed.value === 'object' ? parsed.value : {};
    const params = route.re.exec(url.pathname).slice(1).map(decodeURIComponent);
    try {
      sendJson(res, 200, (await route.fn(body, url, params)) ?? { ok: true });
    } catch (e) {
      sendJson(res, e.status ?? 500, { error: e.message });
    }
  };
}

export function publicOptions(world) {
  const { jwtSecret, ...rest } = world.options;
  return rest;
}
