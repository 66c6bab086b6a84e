// A small web server for the page, for a class or one's own machine, and for
// the browser test; node alone, no package:
//   node serve.mjs [--host ADDRESS] [--port N] [DIRECTORY]
//
// Serves DIRECTORY (by default the one this script is in) on ADDRESS (by
// default 127.0.0.1, this machine only; 0.0.0.0 serves every network of the
// machine, a classroom's included). Port 0 takes any free port. Prints the
// page's address once it listens (one line per address of the machine for
// 0.0.0.0); with --host, says on standard error which address to give the
// pupils. Ends on SIGINT or SIGTERM. What stops it from starting (a port
// taken or malformed, a missing folder, --host without an address) is said
// in one line, in French then English, with exit status 2.
//
// The page needs no header of its own. Each file is sent compressed when the
// browser accepts it (brotli, else gzip), with validators (ETag and
// Last-Modified). What is cached how long:
// - a file asked for under its content's digest, NAME?v=DIGEST (the address
//   the page gives every file it loads, digest.mjs), may be kept a year
//   without asking (immutable): that address never names other content;
// - anything else (the page itself, sw.js, an address with no digest or an
//   old one) must be asked again each time (no-cache), and gets 304 and no
//   body where the browser already has it; so a reload over plain http asks
//   for the page alone, and a redeployed site is seen at the next reload;
// - the terminal library (xterm/), fixed by the npm lock, asked for with no
//   digest, may be kept a day without asking.
// Where the browser allows a service worker (https, this machine's own
// address), the page also keeps a copy of itself for use offline (sw.js);
// over a classroom's plain http, a loaded page runs with no server from its
// memory (loader.js), and a reload needs the server.
//
// A file is read, digested and compressed once, again only when it changes
// on disk. GET and HEAD only; a path outside the directory, or a file that
// is not there, gets 404; a malformed path 400.
import { createServer } from 'node:http';
import { statSync } from 'node:fs';
import { readFile, stat } from 'node:fs/promises';
import { networkInterfaces } from 'node:os';
import { dirname, extname, join, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { Version, digest } from './digest.mjs';

const Usage = 'node serve.mjs [--host ADRESSE] [--port N] [DOSSIER]';

function refuse(french, english) {
  console.error(`serve.mjs : ${french} / ${english}`);
  process.exit(2);
}

function options() {
  try {
    return parseArgs({
      options: { host: { type: 'string', default: '127.0.0.1' }, port: { type: 'string', default: '8017' } },
      allowPositionals: true,
    });
  } catch (error) {
    const option = /'(--?\w+)/.exec(error.message)?.[1] ?? '';
    if (error.code === 'ERR_PARSE_ARGS_INVALID_OPTION_VALUE') {
      refuse(`${option} demande une valeur (${Usage})`, `${option} needs a value`);
    }
    refuse(`option inconnue ${option} (${Usage})`, `unknown option ${option}`);
  }
  return null;
}

const { values, positionals } = options();
if (!/^\d{1,5}$/.test(values.port) || Number(values.port) > 65535) {
  refuse(`port invalide « ${values.port} » : un nombre de 0 à 65535 est attendu`,
         `invalid port "${values.port}": a number from 0 to 65535 is expected`);
}
if (values.host === '') refuse('--host demande une adresse, par exemple 0.0.0.0', '--host needs an address');
const root = resolve(positionals[0] ?? dirname(fileURLToPath(import.meta.url)));
if (!statSync(root, { throwIfNoEntry: false })?.isDirectory()) {
  refuse(`pas de dossier « ${root} » à servir`, `no folder "${root}" to serve`);
}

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
  const named = digest(body);
  const entry = {
    size: info.size,
    changed: info.mtimeMs,
    modified: info.mtime.toUTCString(),
    digest: named,
    tag: `"${named}"`,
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

// How long the browser may keep `entry`, the content of `file` asked for
// with the digest `version` (null: none).
function cacheControl(file, version, entry) {
  if (version === entry.digest) return 'public, max-age=31536000, immutable';
  return version === null && file.startsWith(root + FixedFolder) ? 'public, max-age=86400' : 'no-cache';
}

const server = createServer(async (request, response) => {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.writeHead(405, { Allow: 'GET, HEAD', 'Content-Type': 'text/plain' }).end('Method not allowed\n');
    return;
  }
  let path;
  let version;
  try {
    const url = new URL(request.url, 'http://localhost');
    path = decodeURIComponent(url.pathname);
    version = url.searchParams.get(Version);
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
    'Cache-Control': cacheControl(file, version, entry),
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
function addresses(host) {
  if (host !== '0.0.0.0' && host !== '::') return [host.includes(':') ? `[${host}]` : host];
  const found = Object.values(networkInterfaces()).flat()
    .filter((address) => address.family === 'IPv4').map((address) => address.address);
  return found.length > 0 ? found : ['127.0.0.1'];
}

// Which address the pupils' browsers can open, for a server started with
// --host.
function forPupils(host, port) {
  const found = addresses(host).filter((address) => !address.startsWith('127.') && address !== '[::1]');
  if (found.length === 0) {
    return 'cette adresse est celle de cette machine seule : les élèves ne peuvent pas l’ouvrir '
      + '(--host 0.0.0.0 sert tous les réseaux de la machine) / this address is this machine\'s alone: '
      + 'pupils cannot open it';
  }
  const list = found.map((address) => `http://${address}:${port}/`).join(' ou ');
  return `l’adresse à donner aux élèves : ${list} / the address to give the pupils: ${list.replaceAll(' ou ', ' or ')}`;
}

server.on('error', (error) => {
  if (error.code === 'EADDRINUSE') {
    refuse(`le port ${values.port} est déjà pris par un autre programme : choisissez-en un autre avec --port`,
           `port ${values.port} is already in use: choose another one with --port`);
  }
  if (error.code === 'EADDRNOTAVAIL' || error.code === 'ENOTFOUND' || error.code === 'EAI_AGAIN') {
    refuse(`« ${values.host} » n’est pas une adresse de cette machine`, `"${values.host}" is no address of this machine`);
  }
  if (error.code === 'EACCES') {
    refuse(`le port ${values.port} est réservé à l’administrateur : choisissez-en un au-dessus de 1023`,
           `port ${values.port} needs administrator rights: choose one above 1023`);
  }
  refuse(`le serveur n’a pas pu démarrer (${error.code ?? error.message})`,
         `the server could not start (${error.code ?? error.message})`);
});

server.listen(Number(values.port), values.host, () => {
  const { port } = server.address();
  for (const address of addresses(values.host)) console.log(`http://${address}:${port}/`);
  if (process.argv.includes('--host') || process.argv.some((arg) => arg.startsWith('--host='))) {
    console.error(`serve.mjs : ${forPupils(values.host, port)}`);
  }
});
for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => server.close(() => process.exit(0)));
