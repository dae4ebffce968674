// One HTTP server on loopback for everything: auth REST, GraphQL, the report, pictures,
// the live-test hub and the control API.
import http from 'node:http';
import { createHash } from 'node:crypto';
import { World } from './world.mjs';
import { handleAuth, authenticate } from './auth.mjs';
import { bearerOf } from './jwt.mjs';
import { graphqlRoute } from './graphql/endpoint.mjs';
import { serveReport } from './report.mjs';
import { buildMedia } from './media.mjs';
import { SignalRHub } from './hub/signalr.mjs';
import { HUB_PATH, liveTestMethods, detachAll } from './hub/livetest.mjs';
import { controlRoute } from './control.mjs';
import { Faults, RequestLog, redact } from './faults.mjs';
import { readBody, parseJson, sendJson, sendBytes } from './http-util.mjs';

const REPORT = /^\/study\/v1\/live-tests\/([^/]+)\/report\.csv$/;
const MEDIA = /^\/media\/([a-z0-9-]+\.(?:png|svg))$/;

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function describe(world, req, url, body) {
  const key = req.headers.apikey;
  const token = bearerOf(req) ?? url.searchParams.get('access_token');
  const who = token ? authenticate(world, token) : null;
  // The hub's connection token ("id") is a credential too.
  const secret = url.pathname === HUB_PATH ? ['access_token', 'id'] : ['access_token'];
  const query = Object.fromEntries([...url.searchParams].map(([k, v]) => [k, secret.includes(k) ? '[redacted]' : v]));
  const entry = {
    kind: 'http',
    method: req.method,
    path: url.pathname,
    query,
    apikey: key === undefined ? 'missing' : key === world.options.authKey ? 'valid' : 'invalid',
    authorization: token ? 'bearer' : req.headers.authorization ? 'other' : 'none',
    user: who?.ok ? who.user.email : who ? `(${who.reason})` : null,
    // Which token it was, without the token: requests that carried the same one share it.
    tokenId: token ? createHash('sha256').update(token).digest('hex').slice(0, 12) : null,
  };
  if (body !== undefined) entry.body = redact(body);
  if (body && typeof body === 'object' && typeof body.operationName === 'string') entry.operationName = body.operationName;
  else if (body && typeof body.query === 'string') {
    entry.operationName = /^\s*(?:query|mutation|subscription)\s+([A-Za-z_][A-Za-z0-9_]*)/.exec(body.query)?.[1] ?? null;
  }
  return entry;
}

export function createSimServer(options = {}) {
  const world = new World(options);
  const faults = new Faults();
  const log = new RequestLog();
  const auth = (req, queryToken) => authenticate(world, queryToken ?? bearerOf(req));
  const hub = new SignalRHub({
    world,
    authenticate: auth,
    methods: liveTestMethods(world),
    onDisconnect: detachAll,
    log: (e) => log.add(e),
  });
  // A reset replaces every run; host connections would relay nothing any more.
  world.listeners.add(() => {
    for (const c of hub.select()) c.drop();
  });
  const media = buildMedia();
  const graphql = graphqlRoute(world);
  const control = controlRoute({ world, hub, faults, log });

  async function route(req, res, url, raw, entry) {
    const p = url.pathname;
    if (p.startsWith('/auth/v1/')) return handleAuth(world, req, res, url, raw);
    if (p === '/graphql') return graphql(req, res, url, raw);
    if (p === `${HUB_PATH}/negotiate`) return hub.negotiate(req, res, url);
    if (p === HUB_PATH) return hub.http(req, res, url, raw, entry);
    let m;
    if ((m = REPORT.exec(p)) && req.method === 'GET') {
      let id;
      try {
        id = decodeURIComponent(m[1]);
      } catch {
        return sendJson(res, 400, { message: 'Malformed session id.' });
      }
      return serveReport(world, req, res, id);
    }
    if ((m = MEDIA.exec(p)) && req.method === 'GET' && media.has(m[1])) {
      const item = media.get(m[1]);
      return sendBytes(res, 200, item.bytes, item.type, { 'Cache-Control': 'public, max-age=3600' });
    }
    if (p === '/' && req.method === 'GET') {
      return sendJson(res, 200, { service: 'QuillBay platform simulator', hub: HUB_PATH, graphql: '/graphql', auth: '/auth/v1' });
    }
    return sendJson(res, 404, { message: 'Not Found' });
  }

  const server = http.createServer(async (req, res) => {
    res.sendDate = false;
    res.setHeader('Date', world.clock.httpDate());
    let url;
    try {
      url = new URL(req.url, 'http://127.0.0.1');
    } catch {
      return sendJson(res, 400, { message: 'Bad request target' });
    }
    try {
      let raw;
      try {
        raw = await readBody(req);
      } catch (e) {
        return sendJson(res, e.status ?? 400, { message: e.message });
      }
      if (url.pathname.startsWith('/__control/')) return await control(req, res, url, raw);

      const parsed = parseJson(raw);
      // Hub records are no JSON document; their invocations are logged by the hub.
      const body = url.pathname === HUB_PATH ? undefined : parsed.ok ? parsed.value : '(malformed JSON)';
      const entry = log.add(describe(world, req, url, body));
      res.on('finish', () => {
        entry.status = res.statusCode;
        if (world.options.verbose) console.log(`${req.method} ${url.pathname} ${res.statusCode}`);
      });

      if (faults.down) {
        entry.fault = true;
        return faults.hold(req.socket);
      }
      const fault = faults.take(req.method, url.pathname, entry.operationName);
      if (fault) {
        entry.fault = true;
        if (fault.delayMs) await sleep(fault.delayMs);
        if (fault.hang) {
          faults.hung.add(res);
          res.on('close', () => faults.hung.delete(res));
          return;
        }
        if (fault.status !== null) {
          const body = typeof fault.body === 'string' ? fault.body : fault.body === null ? '' : JSON.stringify(fault.body);
          const type = fault.contentType ?? (typeof fault.body === 'string' ? 'text/plain; charset=utf-8' : 'application/json');
          return sendBytes(res, fault.status, Buffer.from(body), type);
        }
      }
      await route(req, res, url, raw, entry);
    } catch (e) {
      console.error(`${req.method} ${url.pathname} failed: ${e.message}`);
      if (!res.headersSent) sendJson(res, 500, { message: 'Internal simulator error' });
      else res.destroy();
    }
  });

  server.on('upgrade', (req, socket, head) => {
    socket.on('error', () => {});
    let url;
    try {
      url = new URL(req.url, 'http://127.0.0.1');
    } catch {
      return socket.destroy();
    }
    if (url.pathname !== HUB_PATH) return hub.refuseUpgrade(socket, 404, 'Not Found');
    const entry = log.add(describe(world, req, url));
    entry.upgrade = true;
    entry.transport = 'WebSockets';
    if (faults.down) {
      entry.fault = true;
      return faults.hold(socket);
    }
    const fault = faults.take('GET', url.pathname, null);
    if (!fault) return hub.upgrade(req, socket, head, url);
    entry.fault = true;
    if (fault.hang) return;
    setTimeout(() => {
      if (fault.status !== null) hub.refuseUpgrade(socket, fault.status, 'Injected failure');
      else hub.upgrade(req, socket, head, url);
    }, fault.delayMs);
  });

  // Keep-alive sockets would hold close() open for seconds in tests.
  const sockets = new Set();
  server.on('connection', (s) => {
    sockets.add(s);
    s.on('close', () => sockets.delete(s));
  });

  return {
    world,
    hub,
    faults,
    log,
    server,
    listen(port = 0, host = '127.0.0.1') {
      return new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(port, host, () => {
          const a = server.address();
          resolve(`http://${a.address}:${a.port}`);
        });
      });
    },
    async close() {
      faults.clear();
      hub.stop();
      world.listeners.clear();
      for (const run of world.runs.values()) {
        run.sim?.stop();
        run.dispose();
      }
      for (const s of sockets) s.destroy();
      await new Promise((r) => server.close(() => r()));
    },
  };
}
