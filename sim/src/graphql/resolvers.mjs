// Root resolvers. The tenant always comes from the access token's company_id claim,
// as on the real back end: switching company takes effect with the next token.
import { GraphQLError } from 'graphql';
import { permissionSet, canHost } from '../world.mjs';

export const fail = (message, code) => new GraphQLError(message, { extensions: { code } });

function companyOf(ctx) {
  return typeof ctx.claims.company_id === 'string' && ctx.claims.company_id ? ctx.claims.company_id : null;
}

function visibleRun(ctx, sessionId) {
  const run = ctx.world.runs.get(sessionId);
  if (!run || run.companyId !== companyOf(ctx)) throw fail('Live test session not found.', 'NOT_FOUND');
  return run;
}

function card(world, t) {
  const runs = world.runsOf(t.id);
  const last = runs.reduce((m, r) => Math.max(m, r.startedAt), 0);
  return {
    id: t.id,
    title: t.title,
    courseIds: t.courseIds,
    courseTitles: t.courseIds.map((c) => world.courses.get(c)?.title ?? c),
    subjectTitle: t.subjectTitle,
    questionCount: t.questions.length,
    secondsPerQuestion: t.secondsPerQuestion,
    runs: runs.length,
    lastRunAt: last ? world.clock.iso(last) : null,
    ...t.auto,
  };
}

export const rootValue = {
  QuillBay_myCompanies(_args, ctx) {
    return ctx.user.memberships.map((m) => ({
      companyId: m.companyId,
      name: ctx.world.companies.get(m.companyId)?.name ?? m.companyId,
      roleName: m.roleName,
      isActive: m.isActive !== false,
    }));
  },

  QuillBay_setActiveCompany({ companyId }, ctx) {
    const m = ctx.world.activeMemberships(ctx.user).find((x) => x.companyId === companyId);
    if (!m) throw fail('You are not a member of this coaching.', 'FORBIDDEN');
    ctx.user.activeCompanyId = companyId;
    return { companyId, name: ctx.world.companies.get(companyId)?.name ?? companyId, roleName: m.roleName, isActive: true };
  },

  QuillBay_tutorLiveTests({ courseId }, ctx) {
    const company = companyOf(ctx);
    if (!company) return [];
    return ctx.world.testsFor(company)
      .filter((t) => !courseId || t.courseIds.includes(courseId))
      .map((t) => card(ctx.world, t));
  },

  QuillBay_tutorLiveTestSessions({ take }, ctx) {
    const company = companyOf(ctx);
    if (!company) return [];
    if (take !== null && take !== undefined && take < 0) throw fail('take must not be negative.', 'VALIDATION');
    return [...ctx.world.runs.values()]
      .filter((r) => r.companyId === company)
      .sort((a, b) => b.startedAt - a.startedAt)
      .slice(0, take ?? 50)
      .map((r) => r.session());
  },

  QuillBay_tutorLiveTestBatches({ testId }, ctx) {
    const test = ctx.world.tests.get(testId);
    if (!test || test.companyId !== companyOf(ctx)) throw fail('Live test not found.', 'NOT_FOUND');
    return ctx.world.batchesFor(test).map((b) => ({
      batchId: b.id,
      batchName: b.name,
      courseId: b.courseId,
      courseTitle: ctx.world.courses.get(b.courseId)?.title ?? '',
      studentCount: ctx.world.byBatch.get(b.id)?.length ?? 0,
    }));
  },

  QuillBay_tutorLiveTestResult({ sessionId }, ctx) {
    return visibleRun(ctx, sessionId).result();
  },

  QuillBay_tutorStartLiveTest(args, ctx) {
    const company = companyOf(ctx);
    if (!company) throw fail('Choose a coaching first.', 'NO_COMPANY');
    if (!canHost(permissionSet(ctx.claims.permissions))) {
      throw fail('You do not have permission to run live tests.', 'AUTH_NOT_AUTHORIZED');
    }
    try {
      return ctx.world.createRun(ctx.user, company, args).session();
    } catch (e) {
      throw fail(e.message, e.code ?? 'INTERNAL');
    }
  },

  QuillBay_tutorInviteLiveTestAgain({ sessionId }, ctx) {
    const run = visibleRun(ctx, sessionId);
    try {
      return run.inviteAgain();
    } catch (e) {
      throw fail(e.message, 'INVALID_STATE');
    }
  },
};
