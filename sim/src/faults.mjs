// Injected failures: the next N requests matching a path (and optionally a method or a
// GraphQL operation name) are delayed, answered with a chosen status and body, or never
// answered at all.
export class Faults {
  constructor() {
    this.list = [];
    this.hung = new Set(); // responses held open by "hang", ended on reset
  }

  add(spec) {
    if (typeof spec.path !== 'string' || !spec.path.startsWith('/')) throw new Error('path must start with /');
    const f = {
      path: spec.path,
      method: spec.method ? String(spec.method).toUpperCase() : null,
      operationName: spec.operationName ?? null,
      remaining: Number.isInteger(spec.count) && spec.count > 0 ? spec.count : 1,
      status: Number.isInteger(spec.status) ? spec.status : null,
      body: spec.body ?? null,
      contentType: spec.contentType ?? null,
      delayMs: Number(spec.delayMs) > 0 ? Number(spec.delayMs) : 0,
      hang: !!spec.hang,
    };
    if (f.status === null && !f.hang && !f.delayMs) throw new Error('give status, delayMs or hang');
    this.list.push(f);
    return f;
  }

  clear() {
    this.list = [];
    for (const res of this.hung) res.socket?.destroy();
    this.hung.clear();
  }

  take(method, path, operationName) {
    const f = this.list.find((x) => path.startsWith(x.path) && (!x.method || x.method === method) &&
      (!x.operationName || x.operationName === operationName));
    if (!f) return null;
    if (--f.remaining <= 0) this.list.splice(this.list.indexOf(f), 1);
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
