// POST /graphql: bearer check, then the reference GraphQL executor over our schema.
import { readFileSync } from 'node:fs';
import { buildSchema, GraphQLSchema, GraphQLObjectType, GraphQLError, validate } from 'graphql';
import { createHandler } from 'graphql-http';
import { rootValue } from './resolvers.mjs';
import { authenticate } from '../auth.mjs';
import { bearerOf } from '../jwt.mjs';
import { sendJson } from '../http-util.mjs';

export const SDL = readFileSync(new URL('./schema.graphql', import.meta.url), 'utf8');

const LIVE_FIELDS = /^QuillBay_tutor/;

// What a back end that predates live tests would expose: account fields only.
function withoutLiveTests(schema) {
  const strip = (type) => {
    const cfg = type.toConfig();
    const fields = Object.fromEntries(Object.entries(cfg.fields).filter(([name]) => !LIVE_FIELDS.test(name)));
    return new GraphQLObjectType({ ...cfg, fields });
  };
  const query = strip(schema.getQueryType());
  const mutation = strip(schema.getMutationType());
  // Keep the other types so that variables' types resolve and the missing field is the
  // error the client sees.
  const types = Object.values(schema.getTypeMap())
    .filter((t) => !t.name.startsWith('__') && t !== schema.getQueryType() && t !== schema.getMutationType());
  return new GraphQLSchema({ query, mutation, types });
}

// .NET servers word an unknown field differently from graphql-js; the panel looks for
// this wording to tell that live tests are missing on the server.
function hotChocolateWording(err) {
  const m = /^Cannot query field "([^"]+)" on type "([^"]+)"\./.exec(err.message);
  if (!m) return err;
  return new GraphQLError(`The field \`${m[1]}\` does not exist on the type \`${m[2]}\`.`, {
    nodes: err.nodes,
    extensions: { code: 'HC0020' },
  });
}

const NOT_AUTHENTICATED = (message) => ({ errors: [{ message, extensions: { code: 'AUTH_NOT_AUTHENTICATED' } }] });

export function graphqlRoute(world) {
  const full = buildSchema(SDL);
  const basic = withoutLiveTests(full);
  const handler = createHandler({
    schema: () => (world.options.liveTests ? full : basic),
    rootValue,
    context: (req) => req.context,
    validate: (schema, doc, rules) => {
      const errors = validate(schema, doc, rules);
      return world.options.liveTests ? errors : errors.map(hotChocolateWording);
    },
  });

  return async function serveGraphql(req, res, url, rawBody) {
    const a = authenticate(world, bearerOf(req));
    if (!a.ok) {
      if (a.reason === 'expired') {
        return sendJson(res, 200, { ...NOT_AUTHENTICATED('The access token has expired.'), data: null });
      }
      return sendJson(res, 401, NOT_AUTHENTICATED('The current user is not authorized to access this resource.'));
    }
    const [body, init] = await handler({
      method: req.method,
      url: req.url,
      headers: req.headers,
      body: () => rawBody.toString('utf8'),
      raw: req,
      context: { world, user: a.user, claims: a.claims },
    });
    res.writeHead(init.status, init.headers ?? {});
    res.end(body ?? '');
  };
}
