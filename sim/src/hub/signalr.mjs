// A SignalR server for the JSON hub protocol over WebSockets, Server-Sent Events and long
// polling: negotiate, connection tokens, handshake, 0x1E framing, pings, invocations and Close
// messages. Hub methods are plain functions; this file knows nothing about live tests.
import { randomBytes } from 'node:crypto';
import { WebSocketServer } from 'ws';
import { HubError } from '../engine/errors.mjs';
import { sendJson } from '../http-util.mjs';
import { LongPollingTransport, ServerSentEventsTransport, WebSocketTransport } from './transports.mjs';

export const RS = '\x1e';
const PENDING_TTL_MS = 60000;

const id16 = () => randomBytes(16).toString('base64url');

// What negotiate offers, in the order of preference ASP.NET Core gives them.
export const AVAILABLE_TRANSPORTS = [
  { transport: 'WebSockets', transferFormats: ['Text', 'Binary'] },
  { transport: 'ServerSentEvents', transferFormats: ['Text'] },
  { transport: 'LongPolling', transferFormats: ['Text', 'Binary'] },
];

// Argument kinds a method declares, checked like the .NET binder would.
const KINDS = {
  string: (v) => typeof v === 'string',
  int: (v) => Number.isInteger(v),
};

export class HubConnection {
  constructor(hub, transport, { connectionId, token, user, claims }) {
    this.hub = hub;
    this.transport = transport;
    this.id = connectionId;
    this.token = token;
    this.user = user;
    this.claims = claims;
    this.handshaken = false;
    this.buffer = '';
    this.lastSent = Date.now();
    this.lastReceived = Date.now();
    this.openedAt = Date.now();
    this.state = {}; // per-hub data, e.g. the runs this connection hosts
  }

  // `text`: one or more records, a string or its UTF-8 bytes.
  sendText(text) {
    if (!this.transport.open) return false;
    this.transport.write(text);
    this.lastSent = Date.now();
    return true;
  }

  send(message) {
    return this.sendText(JSON.stringify(message) + RS);
  }

  invoke(target, ...args) {
    return this.send({ type: 1, target, arguments: args });
  }

  // A Close message lets the client decide whether to reconnect; the transport follows.
  close(error, allowReconnect) {
    const msg = { type: 7 };
    if (error) msg.error = error;
    msg.allowReconnect = !!allowReconnect;
    this.send(msg);
    this.transport.end();
  }

  // The network dies: a WebSocket client sees 1006, the others a failed request.
  drop() {
    this.transport.drop();
  }
}

export class SignalRHub {
  constructor({ world, authenticate, methods, onDisconnect, log }) {
    this.world = world;
    this.authenticate = authenticate;
    this.methods = new Map(Object.entries(methods).map(([name, m]) => [name.toLowerCase(), { name, ...m }]));
    this.onDisconnect = onDisconnect ?? (() => {});
    this.log = log ?? (() => {});
    this.pending = new Map(); // connection token -> { connectionId, userId, at }
    this.connections = new Map();
    this.byToken = new Map(); // connection token -> connection, for the HTTP transports
    this.wss = new WebSocketServer({ noServer: true, perMessageDeflate: false, maxPayload: 1 << 20 });
    this.wss.on('headers', (headers) => headers.push(`Date: ${world.clock.httpDate()}`));
    this.ticker = setInterval(() => this.tick(), 50);
    this.ticker.unref();
  }

  stop() {
    clearInterval(this.ticker);
    for (const c of this.connections.values()) c.drop();
    this.wss.close();
  }

  negotiate(req, res, url) {
    if (req.method !== 'POST') return sendJson(res, 405, { error: 'Method Not Allowed' }, { Allow: 'POST' });
    const a = this.authenticate(req);
    if (!a.ok) return sendJson(res, 401, { error: 'Unauthorized' });
    const now = Date.now();
    for (const [token, p] of this.pending) if (now - p.at > PENDING_TTL_MS) this.pending.delete(token);
    const connectionId = id16();
    const version = Number(url.searchParams.get('negotiateVersion') ?? 0) >= 1 ? 1 : 0;
    // Version 0 clients connect with the connection id itself.
    const token = version === 1 ? id16() : connectionId;
    this.pending.set(token, { connectionId, userId: a.user.id, at: now });
    const body = { connectionId, availableTransports: AVAILABLE_TRANSPORTS };
    if (version === 1) Object.assign(body, { negotiateVersion: 1, connectionToken: token });
    sendJson(res, 200, body);
  }

  refuseUpgrade(socket, status, text) {
    const body = Buffer.from(text);
    socket.end(
      `HTTP/1.1 ${status} ${text}\r\nDate: ${this.world.clock.httpDate()}\r\nContent-Type: text/plain\r\n` +
      `Content-Length: ${body.length}\r\nConnection: close\r\n\r\n${text}`,
    );
  }

  // The connection a token opens, or why not: { pending, user, claims } or { status, text }.
  claim(req, url) {
    const token = url.searchParams.get('id');
    if (!token) return { status: 400, text: 'Connection ID required' };
    const pending = this.pending.get(token);
    if (!pending) return { status: 404, text: 'No Connection with that ID' };
    const a = this.authenticate(req, url.searchParams.get('access_token') ?? undefined);
    if (!a.ok || a.user.id !== pending.userId) return { status: 401, text: 'Unauthorized' };
    this.pending.delete(token); // a token opens one transport
    return { token, pending, user: a.user, claims: a.claims };
  }

  upgrade(req, socket, head, url) {
    // A network that blocks WebSockets: the upgrade never reaches the hub.
    if (this.world.options.refuseWebSockets) return this.refuseUpgrade(socket, 403, 'Forbidden');
    const claim = this.claim(req, url);
    if (claim.status) return this.refuseUpgrade(socket, claim.status, claim.text);
    this.wss.handleUpgrade(req, socket, head, (ws) => {
      const conn = this.attach(new WebSocketTransport(ws), claim);
      ws.on('message', (data) => this.receive(conn, data));
      ws.on('error', () => {});
    });
  }

  attach(transport, { token, pending, user, claims }) {
    const conn = new HubConnection(this, transport, { connectionId: pending.connectionId, token, user, claims });
    this.connections.set(conn.id, conn);
    if (transport.name !== 'WebSockets') this.byToken.set(token, conn);
    transport.onclose = () => {
      if (this.connections.get(conn.id) !== conn) return;
      this.connections.delete(conn.id);
      this.onDisconnect(conn);
      // A long-polling client still fetches what was left, then hears 204.
      setTimeout(() => this.byToken.delete(token), transport.name === 'LongPolling' ? 10_000 : 0).unref();
    };
    return conn;
  }

  // With `hubAuthEveryRequest`, as a hub behind an authenticating gateway does: a later request
  // of a connection needs a bearer token of the connection's user that has not expired.
  refusesLater(req, url, conn) {
    if (!this.world.options.hubAuthEveryRequest) return false;
    const a = this.authenticate(req, url.searchParams.get('access_token') ?? undefined);
    return !a.ok || a.user.id !== conn.user.id;
  }

  // GET (event stream or poll), POST (the client's messages) and DELETE (long polling's
  // goodbye) at the hub's address. `log` is the request's entry in the request log.
  http(req, res, url, raw, log) {
    const token = url.searchParams.get('id');
    const conn = token ? this.byToken.get(token) : null;
    const plain = (status, text, headers = {}) => {
      res.writeHead(status, { 'Content-Type': 'text/plain', ...headers });
      res.end(text);
    };
    if (req.method === 'POST') {
      if (log) log.transport = conn?.transport.name ?? null;
      if (!token) return plain(400, 'Connection ID required');
      if (!conn) return plain(404, 'No Connection with that ID');
      if (this.refusesLater(req, url, conn)) return plain(401, 'Unauthorized');
      this.receive(conn, raw);
      return plain(200, '');
    }
    if (req.method === 'DELETE') {
      if (log) log.transport = conn?.transport.name ?? null;
      if (!token) return plain(400, 'Connection ID required');
      if (!conn) return plain(404, 'No Connection with that ID');
      if (conn.transport.name !== 'LongPolling') return plain(400, 'Cannot terminate this connection using the DELETE endpoint.');
      if (this.refusesLater(req, url, conn)) return plain(401, 'Unauthorized');
      conn.transport.close();
      return plain(202, '');
    }
    if (req.method !== 'GET') return plain(405, 'Method Not Allowed', { Allow: 'GET, POST, DELETE' });

    const headers = { Date: this.world.clock.httpDate() };
    if ((req.headers.accept ?? '').includes('text/event-stream')) {
      if (log) log.transport = 'ServerSentEvents';
      // A network that buffers or blocks event streams.
      if (this.world.options.refuseServerSentEvents) return plain(403, 'Forbidden');
      const claim = this.claim(req, url);
      if (claim.status) return plain(claim.status, claim.text);
      this.attach(new ServerSentEventsTransport(res, headers), claim);
      return;
    }
    if (log) log.transport = 'LongPolling';
    if (conn) {
      if (conn.transport.name !== 'LongPolling') return plain(400, 'Cannot poll a connection of another transport.');
      if (this.refusesLater(req, url, conn)) return plain(401, 'Unauthorized');
      conn.lastReceived = Date.now();
      return conn.transport.take(res);
    }
    const claim = this.claim(req, url);
    if (claim.status) return plain(claim.status, claim.text);
    this.attach(new LongPollingTransport(headers), claim).transport.take(res);
  }

  tick() {
    const now = Date.now();
    const o = this.world.options;
    for (const conn of this.connections.values()) {
      // A long-polling client that waits on a poll is as good as heard from.
      if (conn.transport.waiting) conn.lastReceived = now;
      if (!conn.handshaken) {
        if (now - conn.openedAt > o.handshakeTimeoutMs) conn.transport.end(1002);
        continue;
      }
      if (now - conn.lastReceived > o.clientTimeoutMs) {
        conn.drop();
        continue;
      }
      if (now - conn.lastSent >= o.pingIntervalMs) conn.send({ type: 6 });
    }
  }

  receive(conn, data) {
    conn.lastReceived = Date.now();
    conn.buffer += data.toString('utf8');
    let at;
    while ((at = conn.buffer.indexOf(RS)) >= 0) {
      const text = conn.buffer.slice(0, at);
      conn.buffer = conn.buffer.slice(at + 1);
      if (!conn.transport.open) return;
      let msg;
      try {
        msg = JSON.parse(text);
      } catch {
        if (!conn.handshaken) conn.send({ error: 'Handshake request is not valid JSON.' });
        return conn.close('Connection closed with an error. InvalidDataException: Message is not valid JSON.');
      }
      if (!conn.handshaken) {
        this.handshake(conn, msg);
        continue;
      }
      this.dispatch(conn, msg);
    }
  }

  handshake(conn, msg) {
    if (msg?.protocol !== 'json') {
      conn.sendText(JSON.stringify({ error: `The protocol '${msg?.protocol}' is not supported.` }) + RS);
      return conn.transport.end();
    }
    if (msg.version !== 1) {
      conn.sendText(JSON.stringify({ error: `The server does not support version ${msg.version} of the 'json' protocol.` }) + RS);
      return conn.transport.end();
    }
    conn.handshaken = true;
    conn.sendText('{}' + RS);
  }

  dispatch(conn, msg) {
    if (!msg || typeof msg !== 'object') return;
    if (msg.type === 7) return conn.transport.end();
    if (msg.type === 4) {
      // No hub method streams; answer so a streaming caller does not wait forever.
      return conn.send({ type: 3, invocationId: msg.invocationId,
        error: `The client attempted to invoke the non-streaming '${msg.target}' method with a streaming invocation.` });
    }
    if (msg.type !== 1) return; // pings need no answer; other types are not used
    this.invocation(conn, msg).catch((e) => console.error(`hub invocation failed: ${e.message}`));
  }

  async invocation(conn, msg) {
    const { invocationId } = msg;
    const target = String(msg.target);
    const reply = (m) => {
      if (invocationId !== undefined && invocationId !== null) conn.send({ type: 3, invocationId, ...m });
    };
    const method = this.methods.get(target.toLowerCase());
    const args = Array.isArray(msg.arguments) ? msg.arguments : [];
    this.log({ kind: 'hub', target, arguments: args, user: conn.user.email });
    if (!method) return reply({ error: `Unknown hub method '${target}'` });
    if (args.length !== method.params.length) {
      return reply({ error: `Failed to invoke '${target}' due to an error on the server. InvalidDataException: ` +
        `Invocation provides ${args.length} argument(s) but target expects ${method.params.length}.` });
    }
    if (!method.params.every((kind, i) => KINDS[kind](args[i]))) {
      return reply({ error: `Failed to invoke '${target}' due to an error on the server. InvalidDataException: Error binding ` +
        'arguments. Make sure that the types of the provided values match the types of the hub method being invoked.' });
    }
    try {
      const result = await method.fn(conn, ...args);
      reply(result === undefined ? {} : { result });
    } catch (e) {
      const base = `An unexpected error occurred invoking '${method.name}' on the server.`;
      if (e instanceof HubError) return reply({ error: `${base} HubException: ${e.message}` });
      console.error(`hub ${method.name} failed: ${e.message}`);
      reply({ error: base });
    }
  }

  // Connections chosen by a filter: everything, one user, or the hosts of one run.
  select({ sessionId, email, connectionId } = {}) {
    return [...this.connections.values()].filter((c) =>
      (!sessionId || c.state.runs?.has(sessionId)) &&
      (!email || c.user.email === email) &&
      (!connectionId || c.id === connectionId));
  }
}
