// The auth service's REST surface under /auth/v1: password and refresh grants with
// rotating refresh tokens, sign-out, the current user, and its error shapes.
import { randomBytes, randomUUID } from 'node:crypto';
import { signJwt, verifyJwt, bearerOf } from './jwt.mjs';
import { parseJson, sendJson, sendEmpty } from './http-util.mjs';
import { DEMO_PASSWORD } from './seed.mjs';

const NEW_API = '2024-01-01';

// Clients that announce the 2024-01-01 API get {code, message}; others the older
// {code: status, error_code, msg} shape, which is what the panel reads.
function authError(req, res, status, errorCode, msg) {
  const version = req.headers['x-supabase-api-version'];
  if (typeof version === 'string' && version >= NEW_API) {
    sendJson(res, status, { code: errorCode, message: msg }, { 'x-supabase-api-version': NEW_API });
  } else {
    sendJson(res, status, { code: status, error_code: errorCode, msg });
  }
}

function userJson(world, user) {
  const meta = { full_name: user.name, email: user.email, email_verified: user.confirmed };
  return {
    id: user.id,
    aud: 'authenticated',
    role: 'authenticated',
    email: user.email,
    email_confirmed_at: user.confirmed ? user.createdAt : null,
    phone: '',
    confirmed_at: user.confirmed ? user.createdAt : null,
    last_sign_in_at: world.clock.iso(),
    app_metadata: { provider: 'email', providers: ['email'] },
    user_metadata: meta,
    identities: [],
    created_at: user.createdAt,
    updated_at: world.clock.iso(),
    is_anonymous: false,
  };
}

function newRefreshToken() {
  // Hosted projects hand out short opaque refresh tokens; length alone is not relied on.
  return randomBytes(9).toString('base64url');
}

function issueSession(world, user, sessionId = randomUUID()) {
  const claims = world.accessClaims(user, sessionId);
  const refresh = newRefreshToken();
  world.refreshTokens.set(refresh, { userId: user.id, sessionId, usedAt: null, child: null });
  return {
    access_token: signJwt(claims, world.options.jwtSecret),
    token_type: 'bearer',
    expires_in: world.options.tokenLifetimeSeconds,
    expires_at: claims.exp,
    refresh_token: refresh,
    user: userJson(world, user),
  };
}

function rateLimited(world, email) {
  const now = world.clock.now();
  const recent = (world.failures.get(email) ?? []).filter((t) => now - t < 60000);
  world.failures.set(email, recent);
  return recent.length >= world.options.rateLimitFailures;
}

function noteFailure(world, email) {
  const list = world.failures.get(email) ?? [];
  list.push(world.clock.now());
  world.failures.set(email, list);
}

function passwordGrant(world, req, res, body) {
  const email = typeof body.email === 'string' ? body.email.trim().toLowerCase() : '';
  const password = typeof body.password === 'string' ? body.password : '';
  if (!email) return authError(req, res, 400, 'validation_failed', 'missing email or phone');
  if (!password) return authError(req, res, 400, 'validation_failed', 'missing password');
  if (rateLimited(world, email)) return authError(req, res, 429, 'over_request_rate_limit', 'Request rate limit reached');
  const user = world.userByEmail(email);
  if (!user || password !== (user.password ?? DEMO_PASSWORD)) {
    noteFailure(world, email);
    return authError(req, res, 400, 'invalid_credentials', 'Invalid login credentials');
  }
  if (!user.confirmed) return authError(req, res, 400, 'email_not_confirmed', 'Email not confirmed');
  world.failures.delete(email);
  sendJson(res, 200, issueSession(world, user));
}

function refreshGrant(world, req, res, body) {
  const token = typeof body.refresh_token === 'string' ? body.refresh_token : '';
  if (!token) return authError(req, res, 400, 'validation_failed', 'refresh_token required');
  const entry = world.refreshTokens.get(token);
  if (!entry) return authError(req, res, 400, 'refresh_token_not_found', 'Invalid Refresh Token: Refresh Token Not Found');
  const user = world.userById(entry.userId);
  if (!user) return authError(req, res, 400, 'refresh_token_not_found', 'Invalid Refresh Token: Refresh Token Not Found');
  const now = world.clock.now();
  if (entry.usedAt !== null) {
    // Two tabs refreshing at once both succeed inside the reuse window; later reuse is refused.
    if (now - entry.usedAt > world.options.refreshReuseSeconds * 1000 || !world.refreshTokens.has(entry.child)) {
      return authError(req, res, 400, 'refresh_token_already_used', 'Invalid Refresh Token: Already Used');
    }
    const claims = world.accessClaims(user, entry.sessionId);
    return sendJson(res, 200, {
      access_token: signJwt(claims, world.options.jwtSecret),
      token_type: 'bearer',
      expires_in: world.options.tokenLifetimeSeconds,
      expires_at: claims.exp,
      refresh_token: entry.child,
      user: userJson(world, user),
    });
  }
  const session = issueSession(world, user, entry.sessionId);
  entry.usedAt = now;
  entry.child = session.refresh_token;
  sendJson(res, 200, session);
}

// Verifies a bearer access token against the simulator's key and clock.
export function authenticate(world, token) {
  if (!token) return { ok: false, reason: 'missing' };
  const v = verifyJwt(token, world.options.jwtSecret, world.clock.nowSec());
  if (!v.ok) return v;
  const user = world.userById(v.claims.sub);
  if (!user) return { ok: false, reason: 'unknown user' };
  return { ok: true, claims: v.claims, user };
}

export async function handleAuth(world, req, res, url, rawBody) {
  const key = req.headers.apikey ?? url.searchParams.get('apikey');
  if (!key) return sendJson(res, 401, { message: 'No API key found in request', hint: 'No `apikey` request header or url param was found.' });
  if (key !== world.options.authKey) return sendJson(res, 401, { message: 'Invalid API key', hint: 'Double check your Supabase `anon` or `service_role` API key.' });

  const path = url.pathname.slice('/auth/v1'.length);
  if (path === '/token' && req.method === 'POST') {
    const parsed = parseJson(rawBody);
    if (!parsed.ok) return authError(req, res, 400, 'bad_json', `Could not parse request body as JSON: ${parsed.error}`);
    const body = parsed.value && typeof parsed.value === 'object' ? parsed.value : {};
    const grant = url.searchParams.get('grant_type');
    if (grant === 'password') return passwordGrant(world, req, res, body);
    if (grant === 'refresh_token') return refreshGrant(world, req, res, body);
    return authError(req, res, 400, 'unsupported_grant_type', 'unsupported_grant_type');
  }
  if (path === '/logout' && req.method === 'POST') {
    const a = authenticate(world, bearerOf(req));
    if (!a.ok) {
      if (a.reason === 'missing') return authError(req, res, 401, 'no_authorization', 'This endpoint requires a Bearer token');
      return authError(req, res, 403, 'bad_jwt', `invalid JWT: unable to parse or verify signature, ${a.reason}`);
    }
    const scope = url.searchParams.get('scope') ?? 'global';
    for (const [token, entry] of world.refreshTokens) {
      const sameSession = entry.sessionId === a.claims.session_id;
      if (entry.userId === a.user.id && (scope === 'global' || (scope === 'local') === sameSession)) {
        world.refreshTokens.delete(token);
      }
    }
    return sendEmpty(res, 204);
  }
  if (path === '/user' && req.method === 'GET') {
    const a = authenticate(world, bearerOf(req));
    if (!a.ok) return authError(req, res, a.reason === 'missing' ? 401 : 403, a.reason === 'missing' ? 'no_authorization' : 'bad_jwt',
      a.reason === 'missing' ? 'This endpoint requires a Bearer token' : 'invalid JWT');
    return sendJson(res, 200, userJson(world, a.user));
  }
  return sendJson(res, 404, { code: 404, error_code: 'not_found', msg: 'Not Found' });
}
