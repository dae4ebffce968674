// The run engine on a hand-driven clock: scoring, awards and auto mode step by step.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Run, pointsFor, isCorrect } from '../src/engine/run.mjs';
import { makeAnswer } from '../src/engine/students.mjs';
import { rng } from '../src/engine/random.mjs';
import { World } from '../src/world.mjs';

// Timers that fire only when the test moves the clock on.
function manualTime(start = 1_700_000_000_000) {
  let now = start;
  const timers = new Set();
  const clock = { now: () => now, iso: (ms = now) => new Date(ms).toISOString() };
  const scheduler = {
    set: (fn, ms) => {
      const t = { at: now + Math.max(0, ms), fn };
      timers.add(t);
      return t;
    },
    clear: (t) => timers.delete(t),
  };
  const advance = (ms) => {
    const end = now + ms;
    for (;;) {
      const due = [...timers].filter((t) => t.at <= end).sort((a, b) => a.at - b.at)[0];
      if (!due) break;
      timers.delete(due);
      now = due.at;
      due.fn();
    }
    now = end;
  };
  return { clock, scheduler, advance, get now() { return now; } };
}

const world = new World({ students: false });
const TEST = world.tests.get('lt-kinematics'); // 6 questions, 20 s each
const STUDENTS = [{ id: 'a', name: 'Asha' }, { id: 'b', name: 'Bela' }, { id: 'c', name: 'Chen' }];

function makeRun(auto, test = TEST) {
  const time = manualTime();
  const run = new Run({
    id: 'r1', test, companyId: 'co', host: { id: 'u', name: 'Host' }, invited: STUDENTS,
    clock: time.clock, scheduler: time.scheduler, auto,
  });
  const events = [];
  run.on('hub', (name, payload) => events.push({ name, payload, at: time.now }));
  run.replan();
  return { run, time, events };
}
const last = (events, name) => events.filter((e) => e.name === name).at(-1)?.payload;

test('answers are checked per question type', () => {
  const [single, multi, numeric, tf] = [0, 1, 2, 3].map((i) => TEST.questions[i]);
  const cases = [
    [single, { optionIds: ['o2'] }, true],
    [single, { optionIds: ['o1'] }, false],
    [single, { optionIds: ['o2', 'o1'] }, false],
    [multi, { optionIds: ['o3', 'o1'] }, true],
    [multi, { optionIds: ['o1'] }, false],
    [multi, { optionIds: ['o1', 'o3', 'o4'] }, false],
    [numeric, { numeric: 4 }, true],
    [numeric, { numeric: 4.1 }, false],
    [numeric, { numeric: null }, false],
    [tf, { optionIds: ['o2'] }, true],
  ];
  for (const [q, answer, expected] of cases) assert.equal(isCorrect(q, answer), expected, `${q.type} ${JSON.stringify(answer)}`);
  // Simulated wrong answers are really wrong, right ones right.
  const rand = rng(7);
  for (const q of TEST.questions) {
    for (let i = 0; i < 20; i++) {
      assert.equal(isCorrect(q, makeAnswer(q, true, rand)), true, q.text);
      assert.equal(isCorrect(q, makeAnswer(q, false, rand)), false, q.text);
    }
  }
  assert.deepEqual([pointsFor(true, 0, 20000), pointsFor(true, 10000, 20000), pointsFor(true, 20000, 20000), pointsFor(false, 0, 20000)], [1000, 750, 500, 0]);
});

test('scoring, ranking, medals and awards over a run', () => {
  const { run, time, events } = makeRun(null);
  for (const s of STUDENTS) run.join(s);
  // Asha: right, fast; Bela: right, slow, then wrong; Chen: wrong, then right twice.
  const plan = [
    { a: [['o2'], 2000], b: [['o2'], 8000], c: [['o1'], 3000] },
    { a: [['o1', 'o3'], 4000], b: [['o1'], 5000], c: [['o1', 'o3'], 6000] },
  ];
  plan.forEach((answers, index) => {
    const start = time.now;
    run.showQuestion(index);
    for (const [sid, [optionIds, at]] of Object.entries(answers).sort((x, y) => x[1][1] - y[1][1])) {
      time.advance(start + at - time.now);
      run.answer(sid, { optionIds });
    }
    run.reveal();
  });
  run.showQuestion(2);
  time.advance(1000);
  run.answer('c', { numeric: 4 });
  run.answer('a', { numeric: 4 }); // after Chen
  run.reveal();
  run.finish();
  const fin = last(events, 'finished');
  assert.deepEqual(fin.leaderboard.map((e) => [e.rank, e.studentId, e.correct, e.answered, e.badge]), [
    [1, 'a', 3, 3, 'GOLD'], [2, 'c', 2, 3, 'SILVER'], [3, 'b', 1, 2, 'BRONZE'],
  ]);
  assert.equal(fin.leaderboard[0].points, 950 + 900 + 975);
  assert.equal(fin.leaderboard[0].totalMs, 2000 + 4000 + 1000);
  assert.deepEqual(fin.awards.fastest, { studentId: 'a', name: 'Asha', averageMs: Math.round(7000 / 3) });
  assert.deepEqual(fin.awards.streak, { studentId: 'a', name: 'Asha', count: 3 });
  assert.equal(fin.averagePercent, Math.round(((3 + 2 + 1) / 9) * 1000) / 10);
  assert.deepEqual(run.result().questions.map((q) => [q.index, q.correctPercent]), [[0, 66.7], [1, 66.7], [2, 66.7]]);
  // A second answer from the same student and answers after the reveal are ignored.
  assert.equal(run.answer('b', { numeric: 4 }), null);
});

test('answering closes at the deadline by itself', () => {
  const { run, time, events } = makeRun(null);
  run.join(STUDENTS[0]);
  run.showQuestion(0);
  time.advance(19999);
  assert.equal(run.qState, 'OPEN');
  time.advance(1);
  assert.equal(run.qState, 'LOCKED');
  assert.deepEqual(last(events, 'locked').questionId, TEST.questions[0].id);
  assert.equal(run.answer('a', { optionIds: ['o2'] }), null);
});

test('auto mode: timed start waits for a student, reveals after the deadline, moves on, finishes', () => {
  const auto = { autoReveal: true, autoNext: true, revealSeconds: 5, autoStartSeconds: 60 };
  const short = { ...TEST, questions: TEST.questions.slice(0, 2) };
  const { run, time, events } = makeRun(auto, short);
  const t0 = time.now;
  assert.deepEqual(last(events, 'auto'), { paused: false, next: 'START', nextAt: t0 + 60000, ...auto, serverNow: t0 });

  time.advance(60000);
  assert.equal(run.status, 'LOBBY', 'nobody joined yet: keeps waiting');
  time.advance(5000);
  run.join(STUDENTS[0]);
  assert.equal(run.qIndex, 0, 'the first student starts it');
  const q0 = last(events, 'question');
  assert.deepEqual([last(events, 'auto').next, last(events, 'auto').nextAt], ['REVEAL', q0.deadlineTs + 2000]);

  time.advance(22000);
  assert.equal(run.qState, 'REVEALED');
  assert.deepEqual([last(events, 'auto').next, last(events, 'auto').nextAt], ['NEXT', time.now + 5000]);
  time.advance(5000);
  assert.equal(run.qIndex, 1);

  // The teacher takes over: nothing happens while paused; resuming goes on.
  run.pauseAuto();
  assert.equal(last(events, 'auto').paused, true);
  time.advance(60000);
  assert.equal(run.qState, 'LOCKED');
  run.resumeAuto();
  assert.equal(last(events, 'auto').next, 'REVEAL');
  time.advance(1000);
  assert.equal(run.qState, 'REVEALED');
  assert.equal(last(events, 'auto').next, 'FINISH');
  time.advance(5000);
  assert.equal(run.status, 'FINISHED');
  assert.deepEqual([last(events, 'auto').next, last(events, 'auto').nextAt], [null, null]);
  assert.deepEqual(events.filter((e) => e.name === 'finished').length, 1);
});

test('auto mode: without a timed start the lobby waits for the teacher; a manual reveal re-plans', () => {
  const { run, time, events } = makeRun({ autoReveal: true, autoNext: true, revealSeconds: 8, autoStartSeconds: 0 });
  run.join(STUDENTS[0]);
  time.advance(600000);
  assert.equal(run.status, 'LOBBY');
  run.showQuestion(0);
  time.advance(3000);
  run.reveal();
  assert.deepEqual([last(events, 'auto').next, last(events, 'auto').nextAt], ['NEXT', time.now + 8000]);
  time.advance(8000);
  assert.equal(run.qIndex, 1);
});

test('commands that do not fit the run are refused with a reason', () => {
  const { run } = makeRun(null);
  assert.throws(() => run.lock(), { name: 'HubException', message: 'No question is open.' });
  assert.throws(() => run.showQuestion(-1), { name: 'HubException' });
  run.showQuestion(2);
  assert.throws(() => run.showQuestion(1), { message: 'That question has already been shown.' });
  run.showQuestion(2); // the same question again restarts it
  run.cancel();
  assert.throws(() => run.showQuestion(3), { message: 'This live test has ended.' });
  assert.throws(() => run.cancel(), { message: 'This live test has already ended.' });
});
