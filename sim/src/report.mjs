// GET /study/v1/live-tests/:id/report.csv — the run's leaderboard and answers as CSV.
import { authenticate } from './auth.mjs';
import { bearerOf } from './jwt.mjs';
import { sendBytes, sendJson } from './http-util.mjs';

// RFC 4180: quote a field holding a comma, quote, CR or LF; double inner quotes.
export function csvField(value) {
  const s = value === null || value === undefined ? '' : String(value);
  return /[",\r\n]/.test(s) ? `"${s.replace(/"/g, '""')}"` : s;
}

export function csvLines(rows) {
  return rows.map((r) => r.map(csvField).join(',')).join('\r\n') + '\r\n';
}

export function reportCsv(run) {
  const shown = [...run.shown].sort((a, b) => a - b);
  const header = ['Rank', 'Student', 'Points', 'Correct', 'Answered', 'Total time (s)', 'Medal',
    ...shown.map((i) => `Q${i + 1}`)];
  const rows = run.result().leaderboard.map((e) => [
    e.rank, e.name, e.points, e.correct, e.answered, (e.totalMs / 1000).toFixed(1),
    e.badge === 'NONE' ? '' : e.badge.toLowerCase(),
    ...shown.map((i) => {
      const a = run.answers[i].get(e.studentId);
      if (!a) return '';
      const given = a.numeric !== null ? String(a.numeric) : a.optionIds.join(' ');
      return `${a.correct ? '✓' : '✗'} ${given}`;
    }),
  ]);
  // The BOM lets spreadsheet programs read the non-Latin names as UTF-8.
  return Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), Buffer.from(csvLines([header, ...rows]), 'utf8')]);
}

export function serveReport(world, req, res, sessionId) {
  const a = authenticate(world, bearerOf(req));
  if (!a.ok) return sendJson(res, 401, { message: 'Unauthorized' });
  const run = world.runs.get(sessionId);
  if (!run || run.companyId !== a.claims.company_id) return sendJson(res, 404, { message: 'Live test session not found.' });
  const safeName = run.title.replace(/[^A-Za-z0-9 _-]+/g, '').trim().replace(/\s+/g, '-') || 'live-test';
  sendBytes(res, 200, reportCsv(run), 'text/csv; charset=utf-8', {
    'Content-Disposition': `attachment; filename="${safeName}-${run.id}.csv"`,
  });
}
