// Injected failures: the next N requests matching a path (and optionally a method or a
// GraphQL operation name), or every one of them for a while, are delayed, answered with a
// chosen status and body, or never answered at all.
export class Faults {
  constructor() {
    this.list = [];
    this.hung = new Set(); // responses held open by "hang", ended on reset
  }

  add(want) {
    if (typeof want.path !== 'string' || !want.path.startsWith('/')) throw new Error('path must start with /');
    const f = {
      path: want.path,
      method: want.method ? String(want.method).toUpperCase() : null,
      operationName: want.operationName ?? null,
      remaining: Number.isInteger(want.count) && want.count > 0 ? want.count : 1,
      // With forMs, every matching request until then, whatever the count.
      until: Number(want.forMs) > 0 ? Date.now() + Number(want.forMs) : null,
      status: Number.isInteger(want.status) ? want.status : null,
      body: want.body ?? null,
      contentType: want.contentType ?? null,
      delayMs: Number(want.delayMs) > 0 ? Number(want.delayMs) : 0,
      hang: !!want.hang,
    };
    if (f.status === null && !f.hang && !f.delayMs) throw new Error('give status, delayMs or hang');
    this.list.push(f);
    return f;
  }

  // Until `ms` from now every request is held unanswered; then the held ones are cut.
  blackout(ms) {
    clearTimeout(this.blackoutTimer);
    this.downUntil = Date.now() + ms;
    this.blackoutTimer = setTimeout(() => this.endBlackout(), ms);
    this.blackoutTimer.unref?.();
  }

  get down() {
    return (this.downUntil ?? 0) > Date.now();
  }

  endBlackout() {
    clearTimeout(this.blackoutTimer);
    this.downUntil = 0;
    for (const held of this.held ?? []) held.destroy();
    this.held = new Set();
  }

  // A request (or upgrade socket) that arrived while the network is down.
  hold(socket) {
    this.held ??= new Set();
    this.held.add(socket);
    socket.on('close', () => this.held.delete(socket));
  }

  clear() {
    this.endBlackout();
    this.list = [];
    for (const res of this.hung) res.socket?.destroy();
    this.hung.clear();
  }

  take(method, path, operationName) {
    const now = Date.now();
    this.list = this.list.filter((x) => x.until === null || x.until > now);
    const f = this.list.find((x) => path.startsWith(x.path) && (!x.method || x.method === method) &&
      (!x.operationName || x.operationName === operationName));
    if (!f) return null;
    if (f.until === null && --f.remaining <= 0) this.list.splice(this.list.indexOf(f), 1);
    return f;
  }
}

// A bounded log of what the simulator received, without secrets: tests read it to
// check what the panel sent (for example the start mutation's variables).
const SECRET_KEYS = new Set(['password', 'refresh_token', 'access_token']);

export function redact(value) {
  if (Array.isArray(value)) return value.map(redact);
  if (value && typeof value === 'object') {
    return Object.fromEntries(Object.entries(value).map(([k, v]) => [k, SECRET_KEYS.has(k) ? '[redacted]' : redact(v)]));
  }
  return value;
}

export class RequestLog {
  constructor(limit = 5000) {
    this.limit = limit;
    this.clear();
  }
  clear() {
    this.entries = [];
    this.seq = 0;
  }
  add(entry) {
    const e = { seq: ++this.seq, at: new Date().toISOString(), ...entry };
    this.entries.push(e);
    if (this.entries.length > this.limit) this.entries.shift();
    return e;
  }
  query({ since = 0, path, kind } = {}) {
    return this.entries.filter((e) => e.seq > since && (!path || e.path?.startsWith(path)) && (!kind || e.kind === kind));
  }
}
