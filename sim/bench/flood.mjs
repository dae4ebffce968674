#!/usr/bin/env node
// Measures how many "answered" events per second the simulator's flood mode delivers to
// one host connection on loopback. The simulator runs in its own process (as the panel's
// end-to-end benchmarks use it); the receiver is a raw `ws` client that counts frames and
// 0x1E-terminated messages without parsing them, and checks the last one.
//
//   node bench/flood.mjs [--count 500000] [--batch 50] [--url http://127.0.0.1:4780]
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { createInterface } from 'node:readline';
import WebSocket from 'ws';
import { DEMO_AUTH_KEY } from '../src/world.mjs';

const args = Object.fromEntries(process.argv.slice(2).reduce((acc, a, i, all) => {
  if (a.startsWith('--')) acc.push([a.slice(2), all[i + 1]]);
  return acc;
}, []));
const COUNT = Number(args.count ?? 500000);
const BATCHES = String(args.batch ?? '1,50').split(',').map(Number);
const RS = 0x1e;

async function startServer() {
  if (args.url) return { base: args.url, stop: () => {} };
  const child = spawn(process.execPath, [new URL('../src/main.mjs', import.meta.url).pathname, '--port', '0', '--no-students'],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  const [first] = await once(createInterface({ input: child.stdout }), 'line');
  return { base: first.replace('listening on ', ''), stop: () => child.kill('SIGTERM') };
}

async function json(url, init) {
  const r = await fetch(url, init);
  const body = await r.json();
  if (!r.ok) throw new Error(`${url}: ${r.status} ${JSON.stringify(body)}`);
  return body;
}

async function connectHost(base, runId) {
  const { access_token: token } = await json(`${base}/auth/v1/token?grant_type=password`, {
    method: 'POST',
    headers: { apikey: DEMO_AUTH_KEY, 'content-type': 'application/json' },
    body: JSON.stringify({ email: 'asha.verma@quillbay.test', password: 'quillbay-demo' }),
  });
  const neg = await json(`${base}/hubs/study/livetest/negotiate?negotiateVersion=1`, {
    method: 'POST',
    headers: { authorization: `Bearer ${token}` },
  });
  const ws = new WebSocket(`${base.replace('http', 'ws')}/hubs/study/livetest?id=${neg.connectionToken}`, {
    headers: { authorization: `Bearer ${token}` },
    perMessageDeflate: false,
  });
  await once(ws, 'open');
  const counter = { frames: 0, messages: 0, tail: Buffer.alloc(0), waiters: [] };
  ws.on('message', (data) => {
    counter.frames++;
    let at = -1;
    while ((at = data.indexOf(RS, at + 1)) >= 0) counter.messages++;
    counter.tail = data;
    for (const w of counter.waiters.splice(0)) w();
  });
  const next = () => new Promise((r) => counter.waiters.push(r));
  ws.send(`{"protocol":"json","version":1}\x1e`);
  await next();
  ws.send(JSON.stringify({ type: 1, invocationId: '0', target: 'Host', arguments: [runId] }) + '\x1e');
  while (!counter.tail.toString().includes('"invocationId":"0"')) await next();
  return { ws, counter, next };
}

const server = await startServer();
try {
  const run = await json(`${server.base}/__control/runs`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify({ email: 'asha.verma@quillbay.test', testId: 'lt-kinematics', batchIds: ['b-phy-ma'] }),
  });
  const host = await connectHost(server.base, run.id);
  console.log(`flood of ${COUNT} "answered" events to one host connection on loopback`);
  for (const batch of BATCHES) {
    const startFrames = host.counter.frames;
    const startMessages = host.counter.messages;
    const t0 = process.hrtime.bigint();
    const reply = json(`${server.base}/__control/runs/${run.id}/flood`, {
      method: 'POST',
      headers: { 'content-type': 'application/json' },
      body: JSON.stringify({ count: COUNT, batch }),
    });
    while (host.counter.messages - startMessages < COUNT) await host.next();
    const seconds = Number(process.hrtime.bigint() - t0) / 1e9;
    const serverSide = await reply;
    const text = host.counter.tail.toString();
    const lastMsg = JSON.parse(text.slice(text.lastIndexOf('{"type"'), -1));
    if (lastMsg.arguments[0].count !== COUNT) throw new Error(`last event has count ${lastMsg.arguments[0].count}`);
    const frames = host.counter.frames - startFrames;
    console.log(`  batch ${String(batch).padStart(3)} per frame: ${Math.round(COUNT / seconds).toLocaleString('en')} events/s received ` +
      `(${frames} frames, ${seconds.toFixed(2)} s; server sent at ${serverSide.perSecond.toLocaleString('en')}/s)`);
  }
  host.ws.close();
} finally {
  server.stop();
}
