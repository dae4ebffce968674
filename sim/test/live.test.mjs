// A whole run on a fast clock: simulated students, auto mode from start to results,
// and the result read back the way the panel reads it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import * as signalR from '@microsoft/signalr';
import { startSim, signIn, gql, control, until } from './helpers.mjs';

let sim;
before(async () => {
  sim = await startSim({ timeScale: 0.02, seed: 11 });
});
after(() => sim.close());

const START = 'mutation TeacherStartLiveTest($testId: String!, $batchIds: [String!]!, $auto: LiveTestAutoInput) {\n' +
  '  QuillBay_tutorStartLiveTest(testId: $testId, batchIds: $batchIds, auto: $auto) { id status invited }\n}';
const RESULT = 'query TeacherLiveTestResult($sessionId: String!) {\n  QuillBay_tutorLiveTestResult(sessionId: $sessionId) {\n' +
  '    session { id status joined averagePercent }\n    leaderboard { rank studentId name points correct answered totalMs badge }\n' +
  '    questions { index text correctPercent answered }\n    awards { fastest { studentId name averageMs } streak { studentId name count } }\n  }\n}';
const INVITE = 'mutation TeacherInviteLiveTestAgain($sessionId: String!) {\n  QuillBay_tutorInviteLiveTestAgain(sessionId: $sessionId)\n}';

test('auto mode runs a whole test with simulated students; the result matches the finale', async () => {
  const s = await signIn(sim.base);
  const auto = { autoReveal: true, autoNext: true, revealSeconds: 5, autoStartSeconds: 50 };
  // Connected before the start so that hosting follows the start at once.
  const conn = new signalR.HubConnectionBuilder()
    .withUrl(`${sim.base}/hubs/study/livetest`, { accessTokenFactory: () => s.access_token })
    .configureLogging(signalR.LogLevel.None)
    .build();
  const events = [];
  for (const name of ['lobby', 'question', 'answered', 'locked', 'revealed', 'finished', 'cancelled', 'auto']) {
    conn.on(name, (p) => events.push({ name, p }));
  }
  await conn.start();
  const started = await gql(sim.base, s.access_token, START, { testId: 'lt-kinematics', batchIds: ['b-phy-ma', 'b-phy-mb'], auto });
  const run = started.body.data.QuillBay_tutorStartLiveTest;
  try {
    const snap = await conn.invoke('Host', run.id);
    // On a busy machine the run may already have started by itself.
    if (snap.status === 'LOBBY') assert.equal(snap.auto.next, 'START');
    const fin = await until(() => events.find((e) => e.name === 'finished')?.p, { timeout: 15000 });

    const questions = events.filter((e) => e.name === 'question').map((e) => e.p.index);
    assert.deepEqual(questions, [0, 1, 2, 3, 4, 5]);
    const steps = events.filter((e) => e.name === 'auto').map((e) => e.p.next);
    assert.deepEqual([...new Set(steps)], ['REVEAL', 'NEXT', 'FINISH', null]);
    assert.equal(events.filter((e) => e.name === 'revealed').length, 6);
    // Events arrive in the run's order: each question is locked, then revealed.
    const order = events.map((e) => e.name).filter((n) => ['question', 'locked', 'revealed', 'finished'].includes(n));
    assert.deepEqual(order, [...Array(6)].flatMap(() => ['question', 'locked', 'revealed']).concat('finished'));

    const joined = (events.filter((e) => e.name === 'lobby').at(-1)?.p ?? snap.lobby).joined;
    assert.ok(joined >= 15 && joined <= 25, `joined ${joined}`);
    assert.equal(fin.leaderboard.length, joined);
    const answers = events.filter((e) => e.name === 'revealed').flatMap((e) => e.p.answers);
    assert.ok(answers.some((a) => a.correct) && answers.some((a) => !a.correct && a.optionIds.length), 'a mix of right and wrong answers');
    assert.ok(answers.some((a) => a.numeric !== null), 'numeric answers');

    const result = (await gql(sim.base, s.access_token, RESULT, { sessionId: run.id })).body.data.QuillBay_tutorLiveTestResult;
    assert.equal(result.session.status, 'FINISHED');
    assert.equal(result.session.averagePercent, fin.averagePercent);
    assert.deepEqual(result.leaderboard, fin.leaderboard);
    assert.deepEqual(result.awards, fin.awards);
    assert.equal(result.questions.length, 6);

    const invite = await gql(sim.base, s.access_token, INVITE, { sessionId: run.id });
    assert.equal(invite.body.errors[0].extensions.code, 'INVALID_STATE');
  } finally {
    await conn.stop();
  }
});

test('invite again returns the number still missing, and some of them come', async () => {
  await control(sim.base, '/students', { enabled: false });
  const s = await signIn(sim.base);
  const started = await gql(sim.base, s.access_token, START, { testId: 'lt-kinematics', batchIds: ['b-phy-we'] });
  const run = started.body.data.QuillBay_tutorStartLiveTest;
  await control(sim.base, `/runs/${run.id}/join`, { count: 2 });
  await control(sim.base, '/students', { enabled: true });
  const first = await gql(sim.base, s.access_token, INVITE, { sessionId: run.id });
  assert.equal(first.body.data.QuillBay_tutorInviteLiveTestAgain, 6);
  await until(async () => (await control(sim.base, `/runs/${run.id}`)).joined > 2, { timeout: 5000 });
});
