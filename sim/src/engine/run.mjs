// One live run of a test: the lobby, the questions, scoring and auto mode.
// Hub listeners get ('hub', name, payload) events; the student simulation listens to
// ('sim', kind, detail) so it can react to the run without knowing the hub.
import { EventEmitter } from 'node:events';
import { HubError } from './errors.mjs';

export const STATUS = { lobby: 'LOBBY', running: 'RUNNING', finished: 'FINISHED', cancelled: 'CANCELLED' };

// Real timers by default; the seed passes a scheduler that never fires so it can build
// past runs instantly with a fake clock.
// Unref'd: a listening server stays up anyway, and a test process may exit.
export const realScheduler = {
  set: (fn, ms) => setTimeout(fn, Math.max(0, ms)).unref(),
  clear: (t) => clearTimeout(t),
};
export const inertScheduler = { set: () => null, clear: () => {} };

export function isCorrect(question, answer) {
  if (question.type === 'NUMERIC') {
    if (typeof answer.numeric !== 'number' || !Number.isFinite(answer.numeric)) return false;
    return Math.abs(answer.numeric - question.correctNumeric) <= (question.tolerance ?? 1e-9);
  }
  const picked = [...new Set(answer.optionIds ?? [])].sort();
  const right = [...question.correctOptionIds].sort();
  return picked.length === right.length && picked.every((id, i) => id === right[i]);
}

// Fast right answers earn more: 1000 at once, falling to 500 at the deadline.
export function pointsFor(correct, ms, limitMs) {
  if (!correct) return 0;
  const f = limitMs > 0 ? Math.min(1, Math.max(0, ms / limitMs)) : 0;
  return Math.round(1000 - 500 * f);
}

export class Run extends EventEmitter {
  constructor(o) {
    super();
    this.setMaxListeners(0);
    this.id = o.id;
    this.test = o.test;
    this.testId = o.test.id;
    this.title = o.test.title;
    this.companyId = o.companyId;
    this.hostUserId = o.host.id;
    this.hostName = o.host.name;
    this.questions = o.test.questions;
    this.secondsPerQuestion = o.test.secondsPerQuestion;
    this.timeScale = o.timeScale ?? 1;
    this.invited = o.invited; // [{ id, name }]
    this.batchNames = o.batchNames ?? [];
    this.wholeCourse = !!o.wholeCourse;
    this.runNumber = o.runNumber ?? 1;
    this.clock = o.clock;
    this.sched = o.scheduler ?? realScheduler;
    this.auto = o.auto ?? null; // { autoReveal, autoNext, revealSeconds, autoStartSeconds }
    this.autoRevealDelayMs = o.autoRevealDelayMs ?? 2000;

    this.status = STATUS.lobby;
    this.startedAt = this.clock.now();
    this.finishedAt = null;
    this.joined = new Map(); // studentId -> { name, at }
    this.qIndex = -1;
    this.qState = null; // OPEN | LOCKED | REVEALED
    this.qStartTs = 0;
    this.deadlineTs = 0;
    this.revealedAt = 0;
    this.answers = this.questions.map(() => new Map()); // studentId -> answer
    this.shown = new Set(); // indexes that were opened at least once
    this.paused = false;
    this.plan = { next: null, nextAt: null };
    this.autoTimer = null;
    this.deadlineTimer = null;
    this.final = null; // frozen results once finished
    this.invitesSent = 1;
  }

  get limitMs() {
    return Math.round(this.secondsPerQuestion * 1000 * this.timeScale);
  }
  get question() {
    return this.qIndex >= 0 ? this.questions[this.qIndex] : null;
  }
  get ended() {
    return this.status === STATUS.finished || this.status === STATUS.cancelled;
  }

  hub(name, payload) {
    this.emit('hub', name, { ...payload, serverNow: this.clock.now() });
  }

  // ---- students -------------------------------------------------------------

  notJoined() {
    return this.invited.filter((s) => !this.joined.has(s.id));
  }

  join(student) {
    if (this.ended || this.joined.has(student.id)) return false;
    this.joined.set(student.id, { name: student.name, at: this.clock.now() });
    this.hub('lobby', this.lobbyInfo());
    if (this.qState === 'OPEN') this.hub('answered', this.answeredInfo());
    this.emit('sim', 'joined', student);
    // A timed auto start that found nobody waits for the first student.
    if (this.status === STATUS.lobby && this.plan.next === 'START' && !this.paused &&
        this.plan.nextAt !== null && this.plan.nextAt <= this.clock.now()) {
      this.showQuestion(0);
    }
    return true;
  }

  answer(studentId, given) {
    const q = this.question;
    if (!q || this.qState !== 'OPEN' || !this.joined.has(studentId)) return null;
    const box = this.answers[this.qIndex];
    if (box.has(studentId)) return null;
    const at = this.clock.now();
    const ms = Math.round(Math.max(0, Math.min(at - this.qStartTs, this.limitMs)));
    const optionIds = q.type === 'NUMERIC' ? [] : [...new Set((given.optionIds ?? []).map(String))];
    const numeric = q.type === 'NUMERIC' && typeof given.numeric === 'number' ? given.numeric : null;
    const correct = isCorrect(q, { optionIds, numeric });
    const a = { studentId, optionIds, numeric, correct, ms, points: pointsFor(correct, ms, this.limitMs) };
    box.set(studentId, a);
    this.hub('answered', this.answeredInfo());
    return a;
  }

  inviteAgain() {
    if (this.ended) throw new HubError('This live test has ended.');
    const missing = this.notJoined();
    if (missing.length) this.invitesSent++;
    this.emit('sim', 'invitedAgain', missing);
    return missing.length;
  }

  // ---- host commands ---------------------------------------------------------

  showQuestion(index) {
    if (this.ended) throw new HubError('This live test has ended.');
    if (!Number.isInteger(index) || index < 0 || index >= this.questions.length) {
      throw new HubError(`There is no question ${index} in this test.`);
    }
    if (index < this.qIndex) throw new HubError('That question has already been shown.');
    this.status = STATUS.running;
    this.qIndex = index;
    this.qState = 'OPEN';
    this.qStartTs = this.clock.now();
    this.deadlineTs = this.qStartTs + this.limitMs;
    this.revealedAt = 0;
    this.answers[index] = new Map();
    this.shown.add(index);
    this.sched.clear(this.deadlineTimer);
    // Answering closes at the deadline whether or not anyone is at the panel.
    this.deadlineTimer = this.sched.set(() => {
      if (this.qIndex === index && this.qState === 'OPEN') this.lock();
    }, this.limitMs);
    this.hub('question', this.questionInfo());
    this.hub('answered', this.answeredInfo());
    this.emit('sim', 'question', this.question);
    this.replan();
  }

  lock() {
    if (this.ended) throw new HubError('This live test has ended.');
    if (!this.question) throw new HubError('No question is open.');
    if (this.qState !== 'OPEN') return; // already closed: nothing to do
    this.qState = 'LOCKED';
    this.sched.clear(this.deadlineTimer);
    this.hub('locked', { questionId: this.question.id });
    this.replan();
  }

  reveal() {
    if (this.ended) throw new HubError('This live test has ended.');
    if (!this.question) throw new HubError('No question is open.');
    if (this.qState === 'REVEALED') return;
    this.qState = 'REVEALED';
    this.revealedAt = this.clock.now();
    this.sched.clear(this.deadlineTimer);
    this.hub('revealed', this.revealInfo());
    this.replan();
  }

  finish() {
    if (this.ended) throw new HubError('This live test has already ended.');
    this.status = STATUS.finished;
    this.finishedAt = this.clock.now();
    if (this.qState === 'OPEN') this.qState = 'LOCKED';
    this.final = this.computeFinished();
    this.stopTimers();
    this.hub('finished', this.final);
    this.emit('sim', 'ended');
  }

  cancel() {
    if (this.ended) throw new HubError('This live test has already ended.');
    this.status = STATUS.cancelled;
    this.finishedAt = this.clock.now();
    this.stopTimers();
    this.hub('cancelled', {});
    this.emit('sim', 'ended');
  }

  pauseAuto() {
    if (!this.auto) throw new HubError('Auto mode is off for this live test.');
    if (this.ended) throw new HubError('This live test has ended.');
    this.paused = true;
    this.sched.clear(this.autoTimer);
    this.hub('auto', this.autoInfo());
  }

  resumeAuto() {
    if (!this.auto) throw new HubError('Auto mode is off for this live test.');
    if (this.ended) throw new HubError('This live test has ended.');
    this.paused = false;
    this.replan(true);
  }

  stopTimers() {
    this.sched.clear(this.autoTimer);
    this.sched.clear(this.deadlineTimer);
    this.autoTimer = this.deadlineTimer = null;
    this.plan = { next: null, nextAt: null };
    if (this.auto) this.hub('auto', this.autoInfo());
  }

  dispose() {
    this.sched.clear(this.autoTimer);
    this.sched.clear(this.deadlineTimer);
    this.removeAllListeners();
  }

  // ---- auto mode -------------------------------------------------------------

  // Works out what auto mode does next from the run's state alone, so every manual
  // command by the teacher simply re-plans instead of special-casing auto mode.
  planFor() {
    const a = this.auto;
    const s = this.timeScale;
    if (!a || this.ended) return { next: null, nextAt: null };
    if (this.status === STATUS.lobby) {
      return a.autoStartSeconds > 0
        ? { next: 'START', nextAt: this.startedAt + Math.round(a.autoStartSeconds * 1000 * s) }
        : { next: null, nextAt: null };
    }
    if (this.qState === 'OPEN' || this.qState === 'LOCKED') {
      return a.autoReveal
        ? { next: 'REVEAL', nextAt: this.deadlineTs + Math.round(this.autoRevealDelayMs * s) }
        : { next: null, nextAt: null };
    }
    if (this.qState === 'REVEALED' && a.autoNext) {
      const last = this.qIndex >= this.questions.length - 1;
      return { next: last ? 'FINISH' : 'NEXT', nextAt: this.revealedAt + Math.round(a.revealSeconds * 1000 * s) };
    }
    return { next: null, nextAt: null };
  }

  replan(resuming = false) {
    if (!this.auto) return;
    const plan = this.planFor();
    // After a pause, a step whose time has passed waits a moment so the panel can show it.
    if (resuming && plan.nextAt !== null && plan.next !== 'START') {
      plan.nextAt = Math.max(plan.nextAt, this.clock.now() + Math.round(1000 * this.timeScale));
    }
    this.plan = plan;
    this.sched.clear(this.autoTimer);
    this.autoTimer = null;
    if (!this.paused && plan.next) {
      this.autoTimer = this.sched.set(() => this.autoStep(plan), plan.nextAt - this.clock.now());
    }
    this.hub('auto', this.autoInfo());
  }

  autoStep(plan) {
    if (this.paused || this.ended || this.plan !== plan) return;
    try {
      if (plan.next === 'START') {
        if (this.joined.size > 0) this.showQuestion(0);
      } else if (plan.next === 'REVEAL') this.reveal();
      else if (plan.next === 'NEXT') this.showQuestion(this.qIndex + 1);
      else if (plan.next === 'FINISH') this.finish();
    } catch (e) {
      this.emit('error-note', e);
    }
  }

  // ---- payloads --------------------------------------------------------------

  lobbyInfo() {
    return {
      invited: this.invited.length,
      joined: this.joined.size,
      joinedNames: [...this.joined.values()].map((j) => j.name),
      notJoinedNames: this.notJoined().map((s) => s.name),
    };
  }

  questionInfo() {
    const q = this.question;
    const info = {
      questionId: q.id,
      id: q.id,
      index: this.qIndex,
      total: this.questions.length,
      text: q.text,
      type: q.type,
      options: q.options.map((o) => ({ id: o.id, text: o.text })),
      timeLimitMs: this.limitMs,
      serverStartTs: this.qStartTs,
      deadlineTs: this.deadlineTs,
    };
    if (q.mediaUrl) {
      info.mediaKind = q.mediaKind ?? 'IMAGE';
      info.mediaUrl = q.mediaUrl;
    }
    if (q.passage) info.passage = q.passage;
    return info;
  }

  answeredInfo() {
    return { questionId: this.question?.id ?? '', count: this.answers[this.qIndex]?.size ?? 0, of: this.joined.size };
  }

  revealInfo() {
    const q = this.question;
    const box = this.answers[this.qIndex];
    const answers = [...this.joined].map(([studentId, j]) => {
      const a = box.get(studentId);
      return {
        studentId,
        name: j.name,
        optionIds: a ? a.optionIds : [],
        numeric: a ? a.numeric : null,
        correct: a ? a.correct : false,
        points: a ? a.points : 0,
      };
    });
    const correctCount = answers.filter((a) => a.correct).length;
    return {
      questionId: q.id,
      correctOptionIds: q.type === 'NUMERIC' ? [] : [...q.correctOptionIds],
      correctNumeric: q.type === 'NUMERIC' ? q.correctNumeric : null,
      correctCount,
      wrongCount: box.size - correctCount,
      noAnswerCount: Math.max(0, this.joined.size - box.size),
      answers,
    };
  }

  autoInfo() {
    const a = this.auto ?? {};
    return {
      paused: this.paused,
      next: this.plan.next,
      nextAt: this.plan.nextAt,
      autoReveal: !!a.autoReveal,
      autoNext: !!a.autoNext,
      revealSeconds: a.revealSeconds ?? 8,
      autoStartSeconds: a.autoStartSeconds ?? 0,
    };
  }

  snapshot() {
    const snap = {
      status: this.status,
      session: this.session(),
      serverNow: this.clock.now(),
      lobby: this.lobbyInfo(),
      total: this.questions.length,
      questionState: this.qState ?? '',
      locked: this.qState === 'LOCKED',
      question: this.question ? this.questionInfo() : null,
      answered: this.question ? this.answeredInfo() : null,
      revealed: this.qState === 'REVEALED' ? this.revealInfo() : null,
      finished: this.final,
      auto: this.auto ? this.autoInfo() : null,
    };
    return snap;
  }

  // ---- results ---------------------------------------------------------------

  standings() {
    const rows = [...this.joined].map(([studentId, j]) => {
      let points = 0, correct = 0, answered = 0, totalMs = 0;
      for (const box of this.answers) {
        const a = box.get(studentId);
        if (!a) continue;
        answered++;
        totalMs += a.ms;
        points += a.points;
        if (a.correct) correct++;
      }
      return { studentId, name: j.name, points, correct, answered, totalMs };
    });
    rows.sort((x, y) => y.points - x.points || y.correct - x.correct || x.totalMs - y.totalMs ||
      x.name.localeCompare(y.name));
    return rows.map((r, i) => ({
      rank: i + 1,
      ...r,
      badge: r.points > 0 && i < 3 ? ['GOLD', 'SILVER', 'BRONZE'][i] : 'NONE',
    }));
  }

  awards() {
    let fastest = null, streak = null;
    for (const [studentId, j] of this.joined) {
      let run = 0, best = 0, sumMs = 0, n = 0;
      for (const idx of [...this.shown].sort((a, b) => a - b)) {
        const a = this.answers[idx].get(studentId);
        if (a?.correct) {
          run++;
          sumMs += a.ms;
          n++;
        } else run = 0;
        best = Math.max(best, run);
      }
      if (n > 0) {
        const averageMs = Math.round(sumMs / n);
        if (!fastest || averageMs < fastest.averageMs) fastest = { studentId, name: j.name, averageMs };
      }
      if (best >= 2 && (!streak || best > streak.count)) streak = { studentId, name: j.name, count: best };
    }
    return { fastest, streak };
  }

  averagePercent() {
    const shown = this.shown.size;
    if (this.joined.size === 0 || shown === 0) return null;
    let sum = 0;
    for (const r of this.standings()) sum += r.correct / shown;
    return Math.round((sum / this.joined.size) * 1000) / 10;
  }

  questionStats() {
    const n = this.joined.size;
    return [...this.shown].sort((a, b) => a - b).map((index) => {
      const box = this.answers[index];
      const correct = [...box.values()].filter((a) => a.correct).length;
      return {
        index,
        text: this.questions[index].text,
        correctPercent: n ? Math.round((correct / n) * 1000) / 10 : 0,
        answered: box.size,
      };
    });
  }

  computeFinished() {
    return { leaderboard: this.standings(), awards: this.awards(), averagePercent: this.averagePercent() };
  }

  session() {
    return {
      id: this.id,
      sessionId: this.id,
      testId: this.testId,
      title: this.title,
      status: this.status,
      startedAt: this.clock.iso(this.startedAt),
      finishedAt: this.finishedAt ? this.clock.iso(this.finishedAt) : null,
      batchNames: this.batchNames,
      invited: this.invited.length,
      joined: this.joined.size,
      averagePercent: this.averagePercent(),
      questionCount: this.questions.length,
      secondsPerQuestion: this.secondsPerQuestion,
      runNumber: this.runNumber,
      hostName: this.hostName,
      wholeCourse: this.wholeCourse,
    };
  }

  result() {
    return {
      session: this.session(),
      leaderboard: this.final?.leaderboard ?? this.standings(),
      questions: this.questionStats(),
      awards: this.final?.awards ?? this.awards(),
    };
  }
}
