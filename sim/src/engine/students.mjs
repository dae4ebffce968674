// Simulated students for one run: they join over the first seconds, answer each open
// question with their own speed and accuracy, and some react to a second invite.
// Durations shrink with the run's time scale so tests can play a whole run in moments.
import { realScheduler } from './run.mjs';

export function makeAnswer(question, correct, rand) {
  if (question.type === 'NUMERIC') {
    const c = question.correctNumeric;
    if (correct) return { numeric: c };
    const step = Math.max(1, Math.round(Math.abs(c) * 0.1));
    const wrong = rand.chance(0.25) ? c * 10 : c + rand.pick([-2, -1, 1, 2]) * step;
    return { numeric: wrong === c ? c + 1 : wrong };
  }
  const right = question.correctOptionIds;
  const others = question.options.map((o) => o.id).filter((id) => !right.includes(id));
  if (correct || others.length === 0) return { optionIds: [...right] };
  if (question.type === 'MULTI') {
    // Typical slips: one right option missed, or one wrong option added.
    if (right.length > 1 && rand.chance(0.5)) return { optionIds: right.slice(0, right.length - 1) };
    return { optionIds: [...right, rand.pick(others)] };
  }
  return { optionIds: [rand.pick(others)] };
}

const DIFFICULTY = { SINGLE: 1, TRUE_FALSE: 1.08, MULTI: 0.78, NUMERIC: 0.82 };

export class StudentSim {
  constructor(run, { rand, timeScale = 1, active = () => true, scheduler = realScheduler }) {
    this.run = run;
    this.rand = rand;
    this.scale = timeScale;
    this.active = active;
    this.sched = scheduler;
    this.timers = new Set();
    this.profiles = new Map();
    for (const s of run.invited) {
      this.profiles.set(s.id, {
        joins: rand.chance(0.88),
        joinDelayMs: rand.between(700, 18000),
        accuracy: rand.between(0.35, 0.95),
        speed: rand.between(0.12, 0.8),
        diligence: rand.between(0.85, 1),
      });
    }
    run.on('sim', (kind, detail) => this.onRun(kind, detail));
  }

  later(ms, fn) {
    if (!this.active()) return;
    const t = this.sched.set(() => {
      this.timers.delete(t);
      if (this.active() && !this.run.ended) fn();
    }, ms * this.scale);
    this.timers.add(t);
  }

  stop() {
    for (const t of this.timers) this.sched.clear(t);
    this.timers.clear();
  }

  begin() {
    for (const s of this.run.invited) {
      const p = this.profiles.get(s.id);
      if (p.joins) this.later(p.joinDelayMs, () => this.run.join(s));
    }
  }

  onRun(kind, detail) {
    if (kind === 'ended') return this.stop();
    if (!this.active()) return;
    if (kind === 'question') {
      const q = detail;
      const index = this.run.qIndex;
      const limit = this.run.limitMs / this.scale; // unscaled: later() scales again
      for (const studentId of this.run.joined.keys()) {
        const p = this.profileOf(studentId);
        if (!this.rand.chance(p.diligence)) continue;
        const f = Math.min(0.96, Math.max(0.06, p.speed + this.rand.between(-0.1, 0.15)));
        this.later(limit * f, () => {
          if (this.run.qIndex === index) this.answerAs(studentId, q, p);
        });
      }
    } else if (kind === 'invitedAgain') {
      for (const s of detail) {
        if (this.rand.chance(0.5)) this.later(this.rand.between(1000, 8000), () => this.run.join(s));
      }
    }
  }

  profileOf(studentId) {
    let p = this.profiles.get(studentId);
    if (!p) {
      p = { joins: true, joinDelayMs: 0, accuracy: this.rand.between(0.4, 0.9), speed: this.rand.between(0.2, 0.7), diligence: 0.95 };
      this.profiles.set(studentId, p);
    }
    return p;
  }

  answerAs(studentId, question, profile = this.profileOf(studentId), forceCorrect) {
    const odds = Math.min(0.98, profile.accuracy * (DIFFICULTY[question.type] ?? 1));
    const correct = forceCorrect ?? this.rand.chance(odds);
    return this.run.answer(studentId, makeAnswer(question, correct, this.rand));
  }
}
