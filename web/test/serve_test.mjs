// Tests of serve.mjs, the page's server: it is started on a folder made for
// the test, on loopback, and asked as a browser asks; and of the addresses
// with digests that stamp_page.mjs gives the page's files, on a folder of
// the test and on the site built (the folder of SERVE).
//   node --test serve_test.mjs   (SERVE names the script, by default ../serve.mjs)
import { spawn, spawnSync } from 'node:child_process';
import { createServer } from 'node:net';
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, extname, join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';

const web = join(dirname(fileURLToPath(import.meta.url)), '..');
const script = process.env.SERVE ?? join(web, 'serve.mjs');
const base = mkdtempSync(join(tmpdir(), 'vehicules-serve-'));
const folder = join(base, 'site');
mkdirSync(folder);
const page = '<!DOCTYPE html>\n<title>Page</title>\n' + '<p>Les quatre programmes.</p>\n'.repeat(200);
const library = 'export const Terminal = 1;\n'.repeat(100);
writeFileSync(join(folder, 'index.html'), page);
writeFileSync(join(folder, 'program.wasm'), Buffer.from([0, 97, 115, 109, 1, 0, 0, 0]));
mkdirSync(join(folder, 'xterm'));
writeFileSync(join(folder, 'xterm', 'xterm.mjs'), library);
writeFileSync(join(base, 'secret.txt'), 'beside the folder: never served');

// Starts serve.mjs with `args`; resolves to the lines it printed at start.
function start(args) {
  const server = spawn(process.execPath, [script, '--port', '0', ...args], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    let printed = '';
    server.stdout.on('data', (data) => {
      printed += data.toString();
      if (printed.endsWith('\n')) resolve({ server, lines: printed.trim().split('\n') });
    });
    server.once('exit', (code) => reject(new Error(`serve.mjs ended with ${code}`)));
  });
}

function stopped(server) {
  return new Promise((resolve) => {
    server.once('exit', resolve);
    server.kill('SIGTERM');
  });
}

// One request, the path sent as it is; resolves to status, headers and body.
function ask(address, path, { method = 'GET', headers = {} } = {}) {
  const url = new URL(address);
  return new Promise((resolve, reject) => {
    const sent = request({ host: url.hostname, port: url.port, path, method, headers, timeout: 5000 }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers,
                                         body: Buffer.concat(chunks) }));
    });
    sent.on('timeout', () => sent.destroy(new Error('no answer')));
    sent.on('error', reject);
    sent.end();
  });
}

describe('serve.mjs on loopback', () => {
  let server;
  let address;
  before(async () => {
    ({ server, lines: [address] } = await start([folder]));
  });
  after(async () => {
    await stopped(server);
  });

  test('prints the address it listens on', () => {
    assert.match(address, /^http:\/\/127\.0\.0\.1:\d+\/$/);
  });

  test('serves a folder\'s index with its type, validators and no-cache', async () => {
    const answer = await ask(address, '/');
    assert.equal(answer.status, 200);
    assert.equal(answer.body.toString(), page);
    assert.equal(answer.headers['content-type'], 'text/html; charset=utf-8');
    assert.match(answer.headers.etag, /^"[\w-]+"$/);
    assert.equal(answer.headers['last-modified'], new Date(answer.headers['last-modified']).toUTCString());
    assert.equal(answer.headers['cache-control'], 'no-cache');
    assert.equal(answer.headers.vary, 'Accept-Encoding');
    assert.equal(answer.headers['content-encoding'], undefined);
  });

  test('sends no header of cross-origin isolation: the page needs none', async () => {
    const answer = await ask(address, '/index.html');
    assert.equal(answer.headers['cross-origin-opener-policy'], undefined);
    assert.equal(answer.headers['cross-origin-embedder-policy'], undefined);
  });

  test('compresses with brotli, else gzip, as the browser accepts', async () => {
    const table = [
      { accepts: 'gzip, deflate, br', coding: 'br', decode: brotliDecompressSync },
      { accepts: 'gzip', coding: 'gzip', decode: gunzipSync },
      { accepts: 'br;q=0, gzip;q=0.5', coding: 'gzip', decode: gunzipSync },
      { accepts: '*', coding: 'br', decode: brotliDecompressSync },
      { accepts: 'identity', coding: undefined, decode: (body) => body },
    ];
    for (const { accepts, coding, decode } of table) {
      const answer = await ask(address, '/index.html', { headers: { 'Accept-Encoding': accepts } });
      assert.equal(answer.headers['content-encoding'], coding, accepts);
      assert.equal(decode(answer.body).toString(), page, accepts);
      assert.equal(Number(answer.headers['content-length']), answer.body.length, accepts);
      if (coding !== undefined) assert.ok(answer.body.length < page.length / 4, accepts);
    }
    const module = await ask(address, '/program.wasm', { headers: { 'Accept-Encoding': 'br' } });
    assert.equal(module.headers['content-type'], 'application/wasm');
    assert.deepEqual(brotliDecompressSync(module.body), Buffer.from([0, 97, 115, 109, 1, 0, 0, 0]));
  });

  test('answers 304 and no body to a browser that has the file', async () => {
    const first = await ask(address, '/index.html');
    const table = [
      { 'If-None-Match': first.headers.etag },
      { 'If-None-Match': `"other", ${first.headers.etag}` },
      { 'If-Modified-Since': first.headers['last-modified'] },
    ];
    for (const headers of table) {
      const again = await ask(address, '/index.html', { headers });
      assert.equal(again.status, 304, JSON.stringify(headers));
      assert.equal(again.body.length, 0);
      assert.equal(again.headers.etag, first.headers.etag);
    }
    const other = await ask(address, '/index.html', { headers: { 'If-None-Match': '"other"' } });
    assert.equal(other.status, 200);
  });

  test('serves a file changed on disk anew, with a new tag', async () => {
    const first = await ask(address, '/xterm/xterm.mjs');
    const changed = library.replace('1', '2');
    writeFileSync(join(folder, 'xterm', 'xterm.mjs'), changed);
    utimesSync(join(folder, 'xterm', 'xterm.mjs'), new Date(), new Date(Date.now() + 5000));
    const again = await ask(address, '/xterm/xterm.mjs', { headers: { 'If-None-Match': first.headers.etag } });
    assert.equal(again.status, 200);
    assert.equal(again.body.toString(), changed);
    assert.notEqual(again.headers.etag, first.headers.etag);
  });

  test('lets the terminal library be kept a day', async () => {
    const answer = await ask(address, '/xterm/xterm.mjs');
    assert.equal(answer.headers['cache-control'], 'public, max-age=86400');
    assert.equal(answer.headers['content-type'], 'text/javascript; charset=utf-8');
  });

  test('lets a file asked for under its current digest be kept a year, and nothing else', async () => {
    const { headers: { etag } } = await ask(address, '/program.wasm');
    const current = etag.slice(1, -1);
    const library = (await ask(address, '/xterm/xterm.mjs')).headers.etag.slice(1, -1);
    const table = [
      { path: `/program.wasm?v=${current}`, kept: 'public, max-age=31536000, immutable' },
      { path: `/program.wasm?other=1&v=${current}`, kept: 'public, max-age=31536000, immutable' },
      { path: `/xterm/xterm.mjs?v=${library}`, kept: 'public, max-age=31536000, immutable' },
      { path: '/program.wasm', kept: 'no-cache' },
      { path: `/program.wasm?v=${current.replace(/^./, (c) => (c === 'A' ? 'B' : 'A'))}`, kept: 'no-cache' },
      { path: `/program.wasm?v=${current.slice(0, -1)}`, kept: 'no-cache' },
      { path: '/program.wasm?v=', kept: 'no-cache' },
      { path: `/program.wasm?version=${current}`, kept: 'no-cache' },
      { path: `/index.html?v=${current}`, kept: 'no-cache' },
      { path: `/xterm/xterm.mjs?v=${current}`, kept: 'no-cache' },
    ];
    for (const { path, kept } of table) {
      const answer = await ask(address, path);
      assert.equal(answer.status, 200, path);
      assert.equal(answer.headers['cache-control'], kept, path);
      assert.ok(answer.headers.etag !== undefined && answer.headers['last-modified'] !== undefined, path);
    }
    const again = await ask(address, `/program.wasm?v=${current}`, { headers: { 'If-None-Match': etag } });
    assert.equal(again.status, 304);
    assert.equal(again.headers['cache-control'], 'public, max-age=31536000, immutable');
  });

  test('HEAD gives the headers of GET and no body', async () => {
    const answer = await ask(address, '/index.html', { method: 'HEAD', headers: { 'Accept-Encoding': 'gzip' } });
    assert.equal(answer.status, 200);
    assert.equal(answer.body.length, 0);
    assert.equal(answer.headers['content-encoding'], 'gzip');
    assert.ok(Number(answer.headers['content-length']) > 0);
  });

  test('refuses what is not a file of the folder', async () => {
    const table = [
      { path: '/missing.js', status: 404 },
      { path: '/../secret.txt', status: 404 },
      { path: '/%2e%2e/secret.txt', status: 404 },
      { path: '/xterm%2f..%2f..%2fsecret.txt', status: 404 },
      { path: '/..%2fsecret.txt', status: 404 },
      { path: '/xterm', status: 404 },
      { path: '/%zz', status: 400 },
      { path: '/index.html%00', status: 400 },
    ];
    for (const { path, status } of table) {
      assert.equal((await ask(address, path)).status, status, path);
    }
    assert.equal((await ask(address, '/index.html', { method: 'POST' })).status, 405);
  });
});

describe('serve.mjs --host', () => {
  test('listens on the address given, and only there', async () => {
    const { server, lines } = await start(['--host', '127.0.0.2', folder]);
    try {
      assert.equal(lines.length, 1);
      assert.match(lines[0], /^http:\/\/127\.0\.0\.2:\d+\/$/);
      assert.equal((await ask(lines[0], '/')).status, 200);
      const port = new URL(lines[0]).port;
      await assert.rejects(ask(`http://127.0.0.1:${port}/`, '/'), { code: 'ECONNREFUSED' });
    } finally {
      await stopped(server);
    }
  });

  test('on 0.0.0.0 prints an address for each of the machine\'s', async () => {
    const { server, lines } = await start(['--host', '0.0.0.0', folder]);
    try {
      assert.ok(lines.includes(`http://127.0.0.1:${new URL(lines[0]).port}/`), lines.join(' '));
      assert.equal((await ask(`http://127.0.0.1:${new URL(lines[0]).port}/`, '/')).status, 200);
    } finally {
      await stopped(server);
    }
  });
});

describe('serve.mjs refuses to start, in one line', () => {
  // What stops it, said in French then English on standard error, and
  // exit status 2; no stack trace.
  const table = [
    { name: '--host without a value', args: ['--host'], line: /^serve\.mjs : --host demande une valeur .* \/ --host needs a value$/ },
    { name: 'a port that is no number', args: ['--port', 'huit', folder], line: /^serve\.mjs : port invalide « huit » .* \/ invalid port "huit"/ },
    { name: 'a port out of range', args: ['--port', '65536', folder], line: /^serve\.mjs : port invalide « 65536 » .* \/ invalid port "65536"/ },
    { name: 'a missing folder', args: ['--port', '0', join(base, 'missing')], line: /^serve\.mjs : pas de dossier « .*missing » à servir \/ no folder ".*missing" to serve$/ },
    { name: 'a file for a folder', args: ['--port', '0', join(base, 'secret.txt')], line: /^serve\.mjs : pas de dossier « .*secret\.txt » à servir \/ no folder/ },
    { name: 'an address not of this machine', args: ['--port', '0', '--host', '192.0.2.1', folder], line: /^serve\.mjs : « 192\.0\.2\.1 » n’est pas une adresse de cette machine \/ "192\.0\.2\.1" is no address of this machine$/ },
  ];
  for (const { name, args, line } of table) {
    test(name, () => {
      const run = spawnSync(process.execPath, [script, ...args], { encoding: 'utf8', timeout: 10000 });
      assert.equal(run.status, 2, run.stderr);
      assert.equal(run.stdout, '');
      const lines = run.stderr.trimEnd().split('\n');
      assert.equal(lines.length, 1, run.stderr);
      assert.match(lines[0], line);
    });
  }

  test('a port already taken', async () => {
    const taken = createServer();
    await new Promise((resolve) => { taken.listen(0, '127.0.0.1', resolve); });
    const { port } = taken.address();
    const run = await new Promise((resolve) => {
      const child = spawn(process.execPath, [script, '--port', String(port), folder], { stdio: ['ignore', 'pipe', 'pipe'] });
      let stderr = '';
      child.stderr.on('data', (data) => { stderr += data; });
      child.on('exit', (status) => resolve({ status, stderr }));
    });
    taken.close();
    assert.equal(run.status, 2);
    assert.equal(run.stderr, `serve.mjs : le port ${port} est déjà pris par un autre programme : choisissez-en un autre `
      + `avec --port / port ${port} is already in use: choose another one with --port\n`);
  });
});

describe('serve.mjs --host names the address for the pupils', () => {
  const table = [
    { host: '127.0.0.2', said: /les élèves ne peuvent pas l’ouvrir .* \/ this address is this machine's alone/ },
    { host: '0.0.0.0', said: /l’adresse à donner aux élèves : http:\/\/(?!127\.)[\d.]+:\d+\/|les élèves ne peuvent pas l’ouvrir/ },
  ];
  for (const { host, said } of table) {
    test(host, async () => {
      const server = spawn(process.execPath, [script, '--port', '0', '--host', host, folder], { stdio: ['ignore', 'ignore', 'pipe'] });
      const line = await new Promise((resolve) => { server.stderr.once('data', (data) => resolve(data.toString())); });
      await stopped(server);
      assert.match(line, said);
      assert.ok(line.startsWith('serve.mjs : ') && line.endsWith('\n') && line.split('\n').length === 2, line);
    });
  }
});

// The addresses in an import map and in the href and src attributes of
// `page`: a map from each file's name to its digest (undefined: none).
function pageAddresses(page) {
  const found = new Map();
  const map = /<script type="importmap">([^]*?)<\/script>/.exec(page);
  for (const [name, address] of Object.entries(map === null ? {} : JSON.parse(map[1]).imports)) {
    const [file, version] = address.split('?v=');
    assert.equal(file, name, address);
    found.set(name.replace(/^\.\//, ''), version);
  }
  for (const [, address] of page.matchAll(/\b(?:href|src)="([^":]+)"/g)) {
    const [file, version] = address.split('?v=');
    assert.ok(!found.has(file) || found.get(file) === version, address);
    found.set(file, version);
  }
  return found;
}

describe('the page\'s files under their digests', () => {
  const stamper = join(web, 'stamp_page.mjs');
  const stamped = join(base, 'stamped');
  const source = join(base, 'page.html');
  mkdirSync(stamped);
  writeFileSync(source, '<html><head><link rel="stylesheet" href="look.css"></head>\n'
    + '<body><script type="module" src="main.js"></script><a href="other.html">x</a></body></html>\n');
  writeFileSync(join(stamped, 'look.css'), 'p { color: black; }\n');
  writeFileSync(join(stamped, 'main.js'), 'import \'./part.js\';\n');
  writeFileSync(join(stamped, 'part.js'), 'export const part = 1;\n');

  function stamp() {
    const run = spawnSync(process.execPath, [stamper, '--page', source, '--site', stamped, 'look.css', 'main.js', 'part.js'],
                          { encoding: 'utf8', timeout: 10000 });
    assert.equal(run.status, 0, run.stderr);
    return pageAddresses(readFileSync(join(stamped, 'index.html'), 'utf8'));
  }

  test('a changed file gets a new digest, which serve.mjs keeps long, and the old one no more', async () => {
    const first = stamp();
    assert.deepEqual([...first.keys()].sort(), ['look.css', 'main.js', 'other.html', 'part.js']);
    assert.equal(first.get('other.html'), undefined);
    writeFileSync(join(stamped, 'part.js'), 'export const part = 2;\n');
    const second = stamp();
    assert.notEqual(second.get('part.js'), first.get('part.js'));
    assert.equal(second.get('main.js'), first.get('main.js'));
    assert.equal(second.get('look.css'), first.get('look.css'));
    const { server, lines: [address] } = await start([stamped]);
    try {
      const now = await ask(address, `/part.js?v=${second.get('part.js')}`);
      assert.equal(now.headers['cache-control'], 'public, max-age=31536000, immutable');
      assert.equal(now.headers.etag, `"${second.get('part.js')}"`);
      assert.equal((await ask(address, `/part.js?v=${first.get('part.js')}`)).headers['cache-control'], 'no-cache');
    } finally {
      await stopped(server);
    }
  });

  const site = dirname(script);
  const skip = process.env.SERVE === undefined && 'SERVE names no site built';
  test('in the site built, the page names every file it loads by the digest serve.mjs sends', { skip }, async () => {
    const addresses = pageAddresses(readFileSync(join(site, 'index.html'), 'utf8'));
    const NotLoaded = new Set(['sw.js', 'serve.mjs', 'digest.mjs', 'stamp_page.mjs']);
    const loaded = (folder) => readdirSync(join(site, folder), { withFileTypes: true }).flatMap((entry) => {
      const name = folder === '' ? entry.name : `${folder}/${entry.name}`;
      if (entry.isDirectory()) return loaded(name);
      return ['.js', '.mjs', '.css', '.wasm'].includes(extname(name)) && !NotLoaded.has(name) ? [name] : [];
    });
    assert.deepEqual([...addresses.keys()].filter((name) => addresses.get(name) !== undefined).sort(), loaded('').sort());
    const { server, lines: [address] } = await start([site]);
    try {
      for (const [name, version] of addresses) {
        if (version === undefined) continue;
        const answer = await ask(address, `/${name}?v=${version}`);
        assert.equal(answer.headers.etag, `"${version}"`, name);
        assert.equal(answer.headers['cache-control'], 'public, max-age=31536000, immutable', name);
      }
      assert.equal((await ask(address, '/')).headers['cache-control'], 'no-cache');
    } finally {
      await stopped(server);
    }
  });
});

after(() => rmSync(base, { recursive: true, force: true }));
