// The simulator's whole state: settings, accounts, catalogue and runs. One instance per
// server; reset() rebuilds it from the seed so tests start from a known world.
import { randomBytes } from 'node:crypto';
import { SimClock } from './clock.mjs';
import { Run, inertScheduler, realScheduler, STATUS } from './engine/run.mjs';
import { StudentSim } from './engine/students.mjs';
import { rng, hashSeed } from './engine/random.mjs';
import { HubError } from './engine/errors.mjs';
import * as seed from './seed.mjs';

// Same shape as a hosted project's publishable key, so client code needs no special case.
export const DEMO_AUTH_KEY = 'sb_publishable_QuillBaySimulatorDemoKey4780abc';

export const DEFAULTS = Object.freeze({
  authKey: DEMO_AUTH_KEY,
  jwtSecret: 'quillbay-simulator-signing-secret-not-for-production',
  tokenLifetimeSeconds: 3600,
  refreshReuseSeconds: 10,
  rateLimitFailures: 5, // failed password sign-ins per email within a minute before 429
  liveTests: true, // false: answer like a back end without the live-test operations
  students: true, // simulated students join and answer by themselves
  timeScale: 1, // multiplies every run duration (question time, auto delays, student pace)
  pingIntervalMs: 15000,
  clientTimeoutMs: 30000,
  handshakeTimeoutMs: 15000,
  refuseWebSockets: false, // the network in between refuses WebSocket upgrades (403)
  refuseServerSentEvents: false, // ... and event streams (403): clients fall back to long polling
  hubAuthEveryRequest: false, // the hub checks the bearer on every request of a connection, not only the first
  autoRevealDelayMs: 2000,
  skewMs: 0,
  seed: 4780,
  verbose: false,
});

// Mirrors how the panel reads the claim: a list, or text split at blanks and commas.
export function permissionSet(value) {
  if (Array.isArray(value)) return new Set(value.map(String));
  if (typeof value === 'string') return new Set(value.split(/[\s,]+/).filter(Boolean));
  return new Set();
}
export const canHost = (perms) => ['*', 'TTSM', 'TLVH'].some((p) => perms.has(p));

export class World {
  constructor(options = {}) {
    this.startOptions = { ...DEFAULTS, ...options };
    this.listeners = new Set(); // called with (world) after reset, e.g. to drop hub sockets
    this.reset();
  }

  reset() {
    for (const run of this.runs?.values() ?? []) {
      run.sim?.stop();
      run.dispose();
    }
    this.options = { ...this.startOptions };
    this.clock = new SimClock(this.options.skewMs);
    this.rand = rng(this.options.seed);
    this.refreshTokens = new Map(); // token -> { userId, sessionId, usedAt, child }
    this.failures = new Map(); // email -> [timestamps of failed sign-ins]
    this.users = seed.USERS.map((u) => ({
      ...u,
      memberships: u.memberships.map((m) => ({ ...m })),
      activeCompanyId: u.memberships.find((m) => m.isActive !== false)?.companyId ?? null,
      createdAt: '2025-06-02T08:30:00Z',
    }));
    this.companies = new Map(seed.COMPANIES.map((c) => [c.id, c]));
    this.courses = new Map(seed.COURSES.map((c) => [c.id, c]));
    this.batches = new Map(seed.BATCHES.map((b) => [b.id, b]));
    const roster = seed.buildStudents();
    this.students = roster.students;
    this.byBatch = roster.byBatch;
    this.byCourse = roster.byCourse;
    this.tests = new Map(seed.TESTS.map((t) => [t.id, this.prepareTest(t)]));
    this.runs = new Map();
    this.seedRuns();
    for (const fn of this.listeners) fn(this);
  }

  set(key, value) {
    if (!(key in DEFAULTS)) throw new Error(`unknown option ${key}`);
    this.options[key] = value;
    if (key === 'skewMs') this.clock.skewMs = value;
  }

  prepareTest(t) {
    return {
      ...t,
      questions: t.questions.map((q, i) => ({
        ...q,
        id: `${t.id}-q${i + 1}`,
        options: q.options ?? [],
        correctOptionIds: q.correct ?? [],
        mediaUrl: q.media ? `/media/${q.media}` : null,
        mediaKind: q.media ? 'IMAGE' : null,
      })),
    };
  }

  // ---- accounts --------------------------------------------------------------

  userByEmail(email) {
    const e = String(email ?? '').trim().toLowerCase();
    return this.users.find((u) => u.email === e) ?? null;
  }
  userById(id) {
    return this.users.find((u) => u.id === id) ?? null;
  }
  activeMemberships(user) {
    return user.memberships.filter((m) => m.isActive !== false);
  }

  accessClaims(user, sessionId) {
    const now = this.clock.nowSec();
    const claims = {
      iss: 'quillbay-simulator/auth/v1',
      sub: user.id,
      aud: 'authenticated',
      role: 'authenticated',
      email: user.email,
      iat: now,
      exp: now + this.options.tokenLifetimeSeconds,
      session_id: sessionId,
      jti: randomBytes(8).toString('hex'), // two tokens issued in one second still differ
      is_anonymous: false,
      app_metadata: { provider: 'email', providers: ['email'] },
      user_metadata: {},
    };
    if (user.nameClaim === 'name') claims.name = user.name;
    else claims.user_metadata.full_name = user.name;
    const m = user.memberships.find((x) => x.companyId === user.activeCompanyId);
    if (m) {
      claims.company_id = m.companyId;
      claims.permissions = m.permissions;
    }
    return claims;
  }

  // ---- catalogue -------------------------------------------------------------

  testsFor(companyId) {
    return [...this.tests.values()].filter((t) => t.companyId === companyId);
  }

  batchesFor(test) {
    return [...this.batches.values()].filter((b) => test.courseIds.includes(b.courseId));
  }

  runsOf(testId) {
    return [...this.runs.values()].filter((r) => r.testId === testId);
  }

  // ---- runs ------------------------------------------------------------------

  // Drawn from the seeded generator so a given seed replays the same runs and students.
  newRunId() {
    let id;
    do id = `ses-${Math.floor(this.rand() * 2 ** 40).toString(16).padStart(10, '0')}`; while (this.runs.has(id));
    return id;
  }

  // Validates the audience and creates the run; errors carry a code for GraphQL.
  createRun(user, companyId, { testId, batchIds, courseIds, wholeCourse, auto }, how = {}) {
    const test = this.tests.get(testId);
    if (!test || test.companyId !== companyId) throw codeError('Live test not found.', 'NOT_FOUND');
    let invited, batchNames = [];
    // Repeated ids in the request count once.
    const unique = (list) => [...new Map(list.map((s) => [s.id, s])).values()];
    if (wholeCourse) {
      const courses = courseIds?.length ? [...new Set(courseIds)] : test.courseIds;
      const foreign = courses.find((c) => !test.courseIds.includes(c));
      if (foreign) throw codeError(`Course ${foreign} does not take this test.`, 'VALIDATION');
      invited = unique(courses.flatMap((c) => this.byCourse.get(c) ?? []));
    } else {
      const ids = [...new Set(batchIds ?? [])];
      if (ids.length === 0) throw codeError('Pick at least one batch.', 'VALIDATION');
      const batches = ids.map((id) => this.batches.get(id));
      if (batches.some((b) => !b || !test.courseIds.includes(b.courseId))) {
        throw codeError('A chosen batch does not take this test.', 'VALIDATION');
      }
      batchNames = batches.map((b) => b.name);
      invited = unique(batches.flatMap((b) => this.byBatch.get(b.id) ?? []));
    }
    // A long class for tests: the test's questions over and over, each with an id of its own.
    const length = Number.isInteger(how.questionCount) && how.questionCount > 0 ? how.questionCount : 0;
    const played = length ? {
      ...test,
      questions: Array.from({ length }, (_, i) => ({ ...test.questions[i % test.questions.length], id: `${test.id}-q${i + 1}` })),
    } : test;
    const settings = auto ? normaliseAuto(auto) : null;
    const useAuto = settings && (settings.autoReveal || settings.autoNext || settings.autoStartSeconds > 0);
    const run = new Run({
      id: how.id ?? this.newRunId(),
      test: played,
      companyId,
      host: user,
      invited: invited.map((s) => ({ id: s.id, name: s.name })),
      batchNames,
      wholeCourse: !!wholeCourse,
      runNumber: this.runsOf(testId).length + 1,
      clock: how.clock ?? this.clock,
      scheduler: how.scheduler ?? realScheduler,
      timeScale: this.options.timeScale,
      auto: useAuto ? settings : null,
      autoRevealDelayMs: this.options.autoRevealDelayMs,
    });
    this.runs.set(run.id, run);
    run.on('error-note', (e) => this.note(`run ${run.id}: ${e.message}`));
    if (!how.scheduler) {
      this.attachStudents(run);
      run.sim.begin();
      run.replan();
    }
    return run;
  }

  attachStudents(run, scheduler = realScheduler) {
    run.sim = new StudentSim(run, {
      rand: rng(hashSeed(run.id) ^ this.options.seed),
      timeScale: this.options.timeScale,
      active: () => this.options.students,
      scheduler,
    });
  }

  run(id) {
    const run = this.runs.get(id);
    if (!run) throw new HubError('This live test session does not exist.');
    return run;
  }

  note(line) {
    if (this.options.verbose) console.log(line);
  }

  // Past runs are played through the same engine on a fake clock, so their results,
  // reports and awards are consistent with live ones.
  seedRuns() {
    const now = this.clock.now();
    for (const [i, p] of seed.PAST_RUNS.entries()) {
      const host = this.userById(p.host);
      const test = this.tests.get(p.testId);
      let t = now - (p.daysAgo ?? 0) * 86400000 - (p.hoursAgo ?? 0) * 3600000;
      const clock = Object.assign(new SimClock(), { now: () => Math.round(t) });
      const run = this.createRun(host, test.companyId, {
        testId: p.testId, batchIds: p.batches, courseIds: p.courses, wholeCourse: p.wholeCourse,
      }, { id: `ses-seed-${String(i + 1).padStart(2, '0')}`, clock, scheduler: inertScheduler });
      // Seeded runs always play at full length, whatever the current time scale.
      run.timeScale = 1;
      this.attachStudents(run, inertScheduler);
      const rand = rng(this.options.seed + i);
      const joinOdds = p.end === 'LOBBY' ? 0.55 : 0.86;
      for (const s of run.invited) if (rand.chance(joinOdds)) { t += rand.int(300, 4000); run.join(s); }
      const count = p.end === 'LOBBY' ? 0 : p.questions ?? test.questions.length;
      for (let q = 0; q < count; q++) {
        t += 4000;
        run.showQuestion(q);
        const start = t;
        const order = [...run.joined.keys()].map((id) => ({ id, at: rand.between(0.1, 0.95) * run.limitMs }))
          .filter(() => rand.chance(0.93)).sort((a, b) => a.at - b.at);
        for (const o of order) {
          t = start + o.at;
          run.sim.answerAs(o.id, run.question);
        }
        t = start + run.limitMs;
        run.lock();
        const live = p.end === 'RUNNING' && q === count - 1;
        if (!live) { t += 3000; run.reveal(); }
      }
      t += 5000;
      if (p.end === 'FINISHED') run.finish();
      else if (p.end === 'CANCELLED') run.cancel();
      if (!run.ended) {
        // Still live: from now on it runs on the real clock and its students react.
        run.clock = this.clock;
        run.sched = realScheduler;
        run.timeScale = this.options.timeScale;
        run.removeAllListeners('sim');
        this.attachStudents(run);
        if (p.end === 'LOBBY') run.sim.begin();
      }
    }
  }
}

function normaliseAuto(a) {
  return {
    autoReveal: !!a.autoReveal,
    autoNext: !!a.autoNext,
    revealSeconds: Math.min(60, Math.max(1, Math.round(a.revealSeconds ?? 8))),
    autoStartSeconds: Math.max(0, Math.round(a.autoStartSeconds ?? 0)),
  };
}

export function codeError(message, code) {
  return Object.assign(new Error(message), { code });
}

export { STATUS };
