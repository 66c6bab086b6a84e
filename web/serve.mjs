// A small web server for the page, for a class or one's own machine, and for
// the browser test; node alone, no package:
//   node serve.mjs [--host ADDRESS] [--port N] [DIRECTORY]
//
// Serves DIRECTORY (by default the one this script is in) on ADDRESS (by
// default 127.0.0.1, this machine only; 0.0.0.0 serves every network of the
// machine, a classroom's included). Port 0 takes any free port. Prints the
// page's address once it listens (one line per address of the machine for
// 0.0.0.0), and ends on SIGINT or SIGTERM.
//
// The page needs no header of its own. Each file is sent compressed when the
// browser accepts it (brotli, else gzip), with validators (ETag and
// Last-Modified) so that a reload gets 304 and no body for what it already
// has; the terminal library (xterm/), fixed by the npm lock, may be kept a
// day without asking. A file is read and compressed once, again only when it
// changes on disk. GET and HEAD only; a path outside the directory, or a file
// that is not there, gets 404; a malformed path 400.
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { networkInterfaces } from 'node:os';
import { dirname, extname, join, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const { values, positionals } = parseArgs({
  options: { host: { type: 'string', default: '127.0.0.1' }, port: { type: 'string', default: '8017' } },
  allowPositionals: true,
});
const root = resolve(positionals[0] ?? dirname(fileURLToPath(import.meta.url)));

const Types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.map': 'application/json',
  '.png': 'image/png',
};
const Compressible = new Set(['.html', '.js', '.mjs', '.css', '.wasm', '.map']);
const FixedFolder = `${sep}xterm${sep}`;

// What was made of each file: keyed by path, valid while its size and time
// of change stay the same.
const made = new Map();

async function prepared(file) {
  const info = await stat(file);
  if (!info.isFile()) throw new Error('not a file');
  const known = made.get(file);
  if (known !== undefined && known.size === info.size && known.changed === info.mtimeMs) return known;
  const body = await readFile(file);
  const compressible = Compressible.has(extname(file));
  const entry = {
    size: info.size,
    changed: info.mtimeMs,
    modified: info.mtime.toUTCString(),
    tag: `"${createHash('sha256').update(body).digest('base64url').slice(0, 27)}"`,
    identity: body,
    br: compressible
      ? brotliCompressSync(body, { params: { [constants.BROTLI_PARAM_QUALITY]: 9 } }) : null,
    gzip: compressible ? gzipSync(body, { level: 9 }) : null,
  };
  made.set(file, entry);
  return entry;
}

// The coding the request accepts for `entry` (a q of 0 refuses it).
function coding(request, entry) {
  if (entry.br === null) return 'identity';
  const accepted = new Map();
  for (const part of (request.headers['accept-encoding'] ?? '').split(',')) {
    const [name, ...parameters] = part.trim().toLowerCase().split(';');
    const q = parameters.map((p) => p.trim()).find((p) => p.startsWith('q='));
    accepted.set(name, q === undefined ? 1 : Number(q.slice(2)));
  }
  for (const name of ['br', 'gzip']) {
    if ((accepted.get(name) ?? accepted.get('*') ?? 0) > 0) return name;
  }
  return 'identity';
}

// Whether the browser's copy is current: If-None-Match first, as HTTP says.
function fresh(request, entry) {
  const tags = request.headers['if-none-match'];
  if (tags !== undefined) return tags.split(',').some((tag) => tag.trim().replace(/^W\//, '') === entry.tag || tag.trim() === '*');
  const since = request.headers['if-modified-since'];
  return since !== undefined && Math.floor(entry.changed / 1000) <= Date.parse(since) / 1000;
}

const server = createServer(async (request, response) => {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.writeHead(405, { Allow: 'GET, HEAD', 'Content-Type': 'text/plain' }).end('Method not allowed\n');
    return;
  }
  let path;
  try {
    path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    if (path.includes('\0')) throw new Error('NUL');
  } catch {
    response.writeHead(400, { 'Content-Type': 'text/plain' }).end('Bad request\n');
    return;
  }
  const file = resolve(join(root, path.endsWith('/') ? `${path}index.html` : path));
  let entry;
  try {
    if (!file.startsWith(root + sep)) throw new Error('outside');
    entry = await prepared(file);
  } catch {
    response.writeHead(404, { 'Content-Type': 'text/plain' }).end('Not found\n');
    return;
  }
  const headers = {
    'Cache-Control': file.startsWith(root + FixedFolder) ? 'public, max-age=86400' : 'no-cache',
    ETag: entry.tag,
    'Last-Modified': entry.modified,
    Vary: 'Accept-Encoding',
  };
  if (fresh(request, entry)) {
    response.writeHead(304, headers).end();
    return;
  }
  const chosen = coding(request, entry);
  const body = chosen === 'identity' ? entry.identity : entry[chosen];
  headers['Content-Type'] = Types[extname(file)] ?? 'application/octet-stream';
  headers['Content-Length'] = body.length;
  if (chosen !== 'identity') headers['Content-Encoding'] = chosen;
  response.writeHead(200, headers);
  response.end(request.method === 'HEAD' ? undefined : body);
});

// The addresses a browser can open: for a wildcard, each of the machine's.
function addresses(host, port) {
  if (host !== '0.0.0.0' && host !== '::') return [host.includes(':') ? `[${host}]` : host];
  const found = Object.values(networkInterfaces()).flat()
    .filter((address) => address.family === 'IPv4').map((address) => address.address);
  return found.length > 0 ? found : ['127.0.0.1'];
}

server.listen(Number(values.port), values.host, () => {
  const { port } = server.address();
  for (const address of addresses(values.host, port)) console.log(`http://${address}:${port}/`);
});
for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => server.close(() => process.exit(0)));
