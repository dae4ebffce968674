// The three ways a hub connection's messages travel, as ASP.NET Core serves them: a WebSocket
// (both ways), a Server-Sent Events stream (server to client) and long polls (server to
// client); with the last two the client sends by POST. The hub's connection talks to any of
// them the same way:
//   open          still able to carry messages
//   write(data)   one or more whole records, a string or its UTF-8 bytes
//   end()         the server ends the connection in good order
//   drop()        the network dies: no goodbye, the client sees its request or socket fail
//   cork(), uncork(), buffered, drained()   back-pressure for the flood
//   onclose       called once when the connection is gone

const DATA = Buffer.from('data: ');
const EVENT_END = Buffer.from('\r\n\r\n');
// An idle poll is answered empty after this long, as ASP.NET Core does.
export const POLL_TIMEOUT_MS = 90_000;

export class WebSocketTransport {
  name = 'WebSockets';
  onclose = null;

  constructor(ws) {
    this.ws = ws;
    ws.on('close', () => this.onclose?.());
  }

  get open() {
    return this.ws.readyState === this.ws.OPEN;
  }

  write(data) {
    this.ws.send(data, { binary: false });
  }

  end(code = 1000) {
    this.ws.close(code);
  }

  // Tears the TCP connection down without a WebSocket close: the client sees 1006.
  drop() {
    this.ws.terminate();
  }

  cork() {
    this.ws._socket?.cork();
  }

  uncork() {
    this.ws._socket?.uncork();
  }

  get buffered() {
    return this.ws.bufferedAmount;
  }

  drained() {
    const sock = this.ws._socket;
    return sock ? new Promise((r) => sock.once('drain', r)) : Promise.resolve();
  }
}

// One event per write; each line of the text a `data:` line. JSON records hold no line
// breaks, so the usual event is a single line.
export class ServerSentEventsTransport {
  name = 'ServerSentEvents';
  onclose = null;

  constructor(res, headers) {
    this.res = res;
    this.closed = false;
    res.writeHead(200, { 'Content-Type': 'text/event-stream', 'Cache-Control': 'no-cache', ...headers });
    // A comment, so that the client hears the stream open at once.
    res.write(':\r\n');
    res.on('close', () => {
      this.closed = true;
      this.onclose?.();
    });
  }

  get open() {
    return !this.closed && !this.res.writableEnded;
  }

  write(data) {
    if (!this.open) return;
    const text = typeof data === 'string' ? data : null;
    if (text !== null ? text.includes('\n') : data.includes(10)) {
      const lines = (text ?? data.toString('utf8')).split('\n');
      this.res.write(lines.map((l) => `data: ${l.replace(/\r$/, '')}`).join('\r\n') + '\r\n\r\n');
      return;
    }
    this.res.write(DATA);
    this.res.write(data);
    this.res.write(EVENT_END);
  }

  end() {
    if (this.open) this.res.end();
  }

  drop() {
    this.closed = true;
    this.res.socket?.destroy();
  }

  cork() {
    this.res.socket?.cork();
  }

  uncork() {
    this.res.socket?.uncork();
  }

  get buffered() {
    return this.res.writableLength + (this.res.socket?.writableLength ?? 0);
  }

  drained() {
    return this.open ? new Promise((r) => this.res.once('drain', r)) : Promise.resolve();
  }
}

// Messages wait in a queue until a poll takes them all. The first poll is answered at once,
// empty: it tells the client that the connection stands. A poll that finds the connection
// ended gets 204, and so does one that a newer poll replaced.
export class LongPollingTransport {
  name = 'LongPolling';
  onclose = null;

  constructor(headers) {
    this.headers = headers;
    this.queue = [];
    this.queued = 0;
    this.poll = null;
    this.ending = false; // ended by the server: what is queued still goes out
    this.gone = false;
    this.polled = false;
    this.flushing = false;
    this.waiters = [];
    this.notified = false;
  }

  get open() {
    return !this.ending && !this.gone;
  }

  // A client is waiting on a poll: it is not silent.
  get waiting() {
    return this.poll !== null;
  }

  take(res) {
    if (this.gone) return this.answer(res, 404);
    if (!this.polled) {
      this.polled = true;
      return this.answer(res, 200);
    }
    if (this.poll) this.answer(this.poll, 204);
    if (this.ending && this.queued === 0) {
      this.answer(res, 204);
      return this.close();
    }
    this.poll = res;
    const timer = setTimeout(() => {
      if (this.poll === res) this.answer(res, 200);
    }, POLL_TIMEOUT_MS);
    // A poll the client dropped must not hold its timer (and the process) for the whole wait.
    res.on('close', () => {
      clearTimeout(timer);
      if (this.poll === res) this.poll = null;
    });
    if (this.queued > 0) this.flushSoon();
  }

  // A poll's answer: status alone, or 200 with everything queued.
  answer(res, status, body) {
    if (this.poll === res) this.poll = null;
    if (res.writableEnded) return;
    const length = body?.length ?? 0;
    res.writeHead(status, { 'Content-Type': 'text/plain', 'Cache-Control': 'no-cache', ...this.headers, ...(status === 200 && { 'Content-Length': length }) });
    res.end(body);
  }

  write(data) {
    if (!this.open) return;
    this.queue.push(data);
    this.queued += data.length;
    this.flushSoon();
  }

  // Writes of one turn of the event loop go out together.
  flushSoon() {
    if (this.flushing || !this.poll) return;
    this.flushing = true;
    setImmediate(() => {
      this.flushing = false;
      this.flush();
    });
  }

  flush() {
    if (!this.poll || this.queued === 0) return;
    const body = Buffer.concat(this.queue.map((d) => (typeof d === 'string' ? Buffer.from(d) : d)));
    this.queue = [];
    this.queued = 0;
    this.answer(this.poll, 200, body);
    for (const resolve of this.waiters.splice(0)) resolve();
    if (this.ending) this.closeSoon();
  }

  // The connection is over for the hub at once; what is queued still goes to the next poll.
  end() {
    if (!this.open) return;
    this.ending = true;
    this.notifyClosed();
    if (this.queued > 0) {
      this.flushSoon();
      this.closeSoon();
      return;
    }
    this.close();
  }

  // A client that does not come back for what is left is gone after a while.
  closeSoon() {
    setTimeout(() => this.close(), 5000).unref();
  }

  notifyClosed() {
    if (this.notified) return;
    this.notified = true;
    this.onclose?.();
  }

  drop() {
    if (this.gone) return;
    this.poll?.socket?.destroy();
    this.poll = null;
    this.close();
  }

  close() {
    if (this.gone) return;
    this.gone = true;
    this.queue = [];
    this.queued = 0;
    if (this.poll) this.answer(this.poll, 204);
    for (const resolve of this.waiters.splice(0)) resolve();
    this.notifyClosed();
  }

  cork() {}

  uncork() {}

  get buffered() {
    return this.queued;
  }

  drained() {
    return this.gone ? Promise.resolve() : new Promise((r) => this.waiters.push(r));
  }
}
