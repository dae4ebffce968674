import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { buildSchema, parse, validate } from 'graphql';
import { SDL } from '../src/graphql/endpoint.mjs';
import { startSim, signIn, refresh, gql, control, claimsOf, ASHA, DEV } from './helpers.mjs';

const { documents: D, startMutation: S } = JSON.parse(readFileSync(new URL('./fixtures/documents.json', import.meta.url), 'utf8'));

// The panel's way of building the start mutation from three lists.
function startMutation(testId, { auto, batchIds = [], courseIds = [], wholeCourse = false } = {}) {
  const decl = ['$testId: String!'];
  const args = ['testId: $testId'];
  const variables = { testId };
  if (wholeCourse) {
    args.push('wholeCourse: true');
    if (courseIds.length) {
      decl.push('$courseIds: [String!]!');
      args.push('courseIds: $courseIds');
      variables.courseIds = courseIds;
    }
  } else {
    decl.push('$batchIds: [String!]!');
    args.push('batchIds: $batchIds');
    variables.batchIds = batchIds;
  }
  if (auto) {
    decl.push('$auto: LiveTestAutoInput');
    args.push('auto: $auto');
    variables.auto = auto;
  }
  const query = S.head + decl.join(', ') + S.middle + args.join(', ') + S.fieldsOpen + S.fields + S.tail;
  return { query, variables };
}

const AUTO = { autoReveal: true, autoNext: false, revealSeconds: 8, autoStartSeconds: 0 };
const START_CASES = [
  ['batches', { batchIds: ['b-phy-ma', 'b-phy-mb'] }, 25, ['Morning A', 'Morning B']],
  ['whole course, chosen courses', { wholeCourse: true, courseIds: ['crs-phy'] }, 33, []],
  ['whole course, no course list', { wholeCourse: true }, 33, []],
  ['batches with auto', { batchIds: ['b-phy-we'], auto: AUTO }, 8, ['Weekend Droppers']],
  ['whole course, chosen courses, with auto', { wholeCourse: true, courseIds: ['crs-phy'], auto: AUTO }, 33, []],
  ['whole course, no course list, with auto', { wholeCourse: true, auto: AUTO }, 33, []],
  ['a batch named twice counts once', { batchIds: ['b-phy-we', 'b-phy-we'] }, 8, ['Weekend Droppers']],
];


let sim;
before(async () => {
  sim = await startSim({ students: false });
});
after(() => sim.close());

test('every document the panel sends validates against the schema', () => {
  const schema = buildSchema(SDL);
  const all = [...Object.entries(D), ...START_CASES.map(([name, o]) => [name, startMutation('lt-kinematics', o).query])];
  for (const [name, doc] of all) {
    assert.deepEqual(validate(schema, parse(doc)).map((e) => e.message), [], name);
  }
});

test('the read documents execute and return the shapes the panel reads', async () => {
  await control(sim.base, '/reset', {});
  const { access_token: t } = await signIn(sim.base);

  const companies = (await gql(sim.base, t, D.TeacherMyCompanies)).body.data.QuillBay_myCompanies;
  assert.deepEqual(companies.map((c) => [c.companyId, c.isActive]), [['co-sunrise', true], ['co-lakeview', true], ['co-oldtown', false]]);

  const tests = (await gql(sim.base, t, D.TeacherLiveTests, { courseId: null })).body.data.QuillBay_tutorLiveTests;
  assert.ok(tests.length >= 4);
  const olympiad = tests.find((x) => x.id === 'lt-olympiad');
  assert.deepEqual(olympiad.courseTitles, ['JEE Physics 2026', 'NEET Biology']);
  assert.equal(olympiad.subjectTitle, null);
  assert.ok(tests.find((x) => x.id === 'lt-kinematics').runs >= 2);

  const sessions = (await gql(sim.base, t, D.TeacherLiveTestSessions, { take: 100 })).body.data.QuillBay_tutorLiveTestSessions;
  assert.deepEqual(new Set(sessions.map((s) => s.status)), new Set(['LOBBY', 'RUNNING', 'FINISHED', 'CANCELLED']));
  const starts = sessions.map((s) => Date.parse(s.startedAt));
  assert.deepEqual(starts, [...starts].sort((a, b) => b - a), 'newest first');
  assert.equal((await gql(sim.base, t, D.TeacherLiveTestSessions, { take: 2 })).body.data.QuillBay_tutorLiveTestSessions.length, 2);

  const batches = (await gql(sim.base, t, D.TeacherLiveTestBatches, { testId: 'lt-fractions' })).body.data.QuillBay_tutorLiveTestBatches;
  assert.deepEqual(batches, [{ batchId: 'b-math-ev', batchName: 'Evening', courseId: 'crs-math', courseTitle: 'Class 10 Mathematics', studentCount: 6 }]);

  const finished = sessions.find((s) => s.status === 'FINISHED');
  const result = (await gql(sim.base, t, D.TeacherLiveTestResult, { sessionId: finished.id })).body.data.QuillBay_tutorLiveTestResult;
  assert.equal(result.session.id, finished.id);
  assert.deepEqual(result.leaderboard.map((e) => e.rank), result.leaderboard.map((_, i) => i + 1));
  assert.equal(result.leaderboard[0].badge, 'GOLD');
  assert.ok(result.questions.length > 0);
  assert.ok(result.awards.fastest.averageMs > 0);

  const lobby = sessions.find((s) => s.status === 'LOBBY');
  const invited = (await gql(sim.base, t, D.TeacherInviteLiveTestAgain, { sessionId: lobby.id })).body.data;
  assert.equal(invited.QuillBay_tutorInviteLiveTestAgain, lobby.invited - lobby.joined);
});

test('each shape of the start mutation starts a run with the chosen audience', async () => {
  await control(sim.base, '/reset', {});
  const { access_token: t } = await signIn(sim.base);
  for (const [name, o, invited, batchNames] of START_CASES) {
    const { query, variables } = startMutation('lt-kinematics', o);
    const r = await gql(sim.base, t, query, variables);
    assert.equal(r.body.errors, undefined, name);
    const s = r.body.data.QuillBay_tutorStartLiveTest;
    assert.equal(s.status, 'LOBBY', name);
    assert.equal(s.invited, invited, name);
    assert.deepEqual(s.batchNames, batchNames, name);
    const snap = await control(sim.base, `/runs/${s.id}`);
    assert.deepEqual(snap.auto, o.auto ?? null, name);
  }
  // The request log shows what the start mutation carried.
  const log = await control(sim.base, '/requests?path=/graphql');
  const starts = log.filter((e) => e.operationName === 'TeacherStartLiveTest');
  assert.equal(starts.length, START_CASES.length);
  assert.deepEqual(starts[3].body.variables, { testId: 'lt-kinematics', batchIds: ['b-phy-we'], auto: AUTO });
});

test('refusals: bad audience, no permission, unknown ids', async () => {
  await control(sim.base, '/reset', {});
  const { access_token: t } = await signIn(sim.base);
  const cases = [
    [startMutation('lt-kinematics', { batchIds: [] }), 'VALIDATION'],
    [startMutation('lt-kinematics', { batchIds: ['b-bio-1'] }), 'VALIDATION'],
    [startMutation('lt-english', { wholeCourse: true }), 'NOT_FOUND'], // another coaching's test
    [{ query: D.TeacherLiveTestResult, variables: { sessionId: 'nope' } }, 'NOT_FOUND'],
    [{ query: D.TeacherLiveTestBatches, variables: { testId: 'nope' } }, 'NOT_FOUND'],
  ];
  for (const [{ query, variables }, code] of cases) {
    const r = await gql(sim.base, t, query, variables);
    assert.equal(r.body.errors[0].extensions.code, code, JSON.stringify(variables));
  }
  const { access_token: dev } = await signIn(sim.base, DEV);
  const r = await gql(sim.base, dev, ...Object.values(startMutation('lt-kinematics', { wholeCourse: true })));
  assert.equal(r.body.errors[0].extensions.code, 'AUTH_NOT_AUTHORIZED');
});

test('switching company takes effect with the next refreshed token', async () => {
  await control(sim.base, '/reset', {});
  const s = await signIn(sim.base, ASHA);
  const r = await gql(sim.base, s.access_token, D.TeacherSetActiveCompany, { companyId: 'co-lakeview' });
  assert.deepEqual(r.body.data, { QuillBay_setActiveCompany: { companyId: 'co-lakeview' } });
  // The old token still reads the old coaching.
  const before = (await gql(sim.base, s.access_token, D.TeacherLiveTests, { courseId: null })).body.data.QuillBay_tutorLiveTests;
  assert.ok(before.some((x) => x.id === 'lt-kinematics'));
  const next = await refresh(sim.base, s.refresh_token);
  assert.equal(claimsOf(next.body.access_token).company_id, 'co-lakeview');
  assert.equal(claimsOf(next.body.access_token).permissions, 'TTSM, TRPT');
  const after = (await gql(sim.base, next.body.access_token, D.TeacherLiveTests, { courseId: null })).body.data.QuillBay_tutorLiveTests;
  assert.deepEqual(after.map((x) => x.id).sort(), ['lt-english', 'lt-hindi']);

  const bad = await gql(sim.base, s.access_token, D.TeacherSetActiveCompany, { companyId: 'co-oldtown' });
  assert.equal(bad.body.errors[0].extensions.code, 'FORBIDDEN');
});

test('missing, forged and expired tokens', async () => {
  await control(sim.base, '/reset', {});
  assert.equal((await gql(sim.base, null, D.TeacherMyCompanies)).status, 401);
  const { access_token: t } = await signIn(sim.base);
  const forged = t.slice(0, -4) + (t.endsWith('AAAA') ? 'BBBB' : 'AAAA');
  assert.equal((await gql(sim.base, forged, D.TeacherMyCompanies)).status, 401);

  await control(sim.base, '/token-lifetime', { seconds: 0 });
  const { access_token: expired } = await signIn(sim.base);
  const r = await gql(sim.base, expired, D.TeacherMyCompanies);
  assert.equal(r.status, 200);
  assert.equal(r.body.errors[0].extensions.code, 'AUTH_NOT_AUTHENTICATED');
  assert.ok(r.headers.get('date'));
});

test('a server without live tests says the field does not exist on the type', async () => {
  await control(sim.base, '/reset', {});
  const { access_token: t } = await signIn(sim.base);
  await control(sim.base, '/live-tests', { enabled: false });
  for (const doc of [D.TeacherLiveTests, D.TeacherLiveTestSessions, startMutation('x', { wholeCourse: true }).query]) {
    const r = await gql(sim.base, t, doc, {});
    assert.match(r.body.errors[0].message, /^The field `QuillBay_tutor\w+` does not exist on the type `(Query|Mutation)`\.$/);
  }
  assert.equal((await gql(sim.base, t, D.TeacherMyCompanies)).body.data.QuillBay_myCompanies.length, 3);
  await control(sim.base, '/live-tests', { enabled: true });
  assert.ok((await gql(sim.base, t, D.TeacherLiveTests, { courseId: null })).body.data);
});

test('malformed requests get an error and the server keeps serving', async () => {
  const { access_token: t } = await signIn(sim.base);
  const post = (body) => fetch(`${sim.base}/graphql`, {
    method: 'POST',
    headers: { authorization: `Bearer ${t}`, 'content-type': 'application/json', accept: 'application/json' },
    body,
  });
  for (const body of ['{"query":', '[]', '{"query": 5}', '{"query":"{ nope }"}', '']) {
    const r = await post(body);
    const answer = await r.json();
    assert.ok(answer.errors?.length > 0, body);
  }
  assert.ok((await gql(sim.base, t, D.TeacherMyCompanies)).body.data);
});
