// A small loopback server for the page, for trying it and for the browser test:
//   node serve.mjs [--port N] [--no-isolation] [DIRECTORY]
//
// Serves DIRECTORY (by default the one this script is in) on 127.0.0.1, with
// the two headers that give the page SharedArrayBuffer; --no-isolation leaves
// them out, to see the page without it. Port 0 takes any free port. Prints the
// page's address once it listens. A path outside the directory, or a file that
// is not there, gets 404.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { dirname, extname, join, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';

const { values, positionals } = parseArgs({
  options: { port: { type: 'string', default: '8017' }, 'no-isolation': { type: 'boolean', default: false } },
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
};

const server = createServer(async (request, response) => {
  const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  const file = resolve(join(root, path.endsWith('/') ? `${path}index.html` : path));
  const headers = { 'Content-Type': Types[extname(file)] ?? 'application/octet-stream', 'Cache-Control': 'no-cache' };
  if (!values['no-isolation']) {
    headers['Cross-Origin-Opener-Policy'] = 'same-origin';
    headers['Cross-Origin-Embedder-Policy'] = 'require-corp';
  }
  try {
    if (!file.startsWith(root + sep)) throw new Error('outside');
    const body = await readFile(file);
    response.writeHead(200, headers).end(body);
  } catch {
    response.writeHead(404, { 'Content-Type': 'text/plain' }).end('Not found\n');
  }
});

server.listen(Number(values.port), '127.0.0.1', () => {
  console.log(`http://127.0.0.1:${server.address().port}/`);
});
