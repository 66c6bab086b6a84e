// The browser test: the transcript cases typed into the page's terminal in
// headless Chromium, as a user types them, from each way the page is hosted.
//   node browser_test.mjs --site DIR --cases DIR --browser PATH --output DIR
//
// The hosting modes (the table Modes): serve.mjs on loopback; a static
// server that sends no header beyond the file's type, over http and over
// https (a certificate made for the run); serve.mjs on an address of this
// machine that is not loopback, as a classroom reaches it over plain http,
// where the page is no secure context. In each mode, for each case, it waits
// for the program to ask for a line, types the line and Enter, and after the
// last line hands over the end of input (Ctrl-D) until the program ends. It
// then compares what the program wrote with the case's exact output, its
// report on standard error with the one the same program writes under node
// (the node tests match that against the case's pattern), the terminal's
// text with the output and the echoed lines, and the status the page shows
// with the case's status; in the first mode each case is also typed ahead,
// all at once, and Ctrl-D is typed at each question (endofinput_cases.mjs). One case leaves a screenshot per mode in --output.
// The page opened as a file must say in French what to do instead. Last, the
// long run: a fleet of 10,000 vehicles pasted at once, its output checked
// against node's, the time to its last line on the screen and the renderer's
// memory and the page's JavaScript heap after it printed. Exits with 1 when
// any check fails.
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { createServer as createHttpServer } from 'node:http';
import { createServer as createHttpsServer } from 'node:https';
import { createRequire } from 'node:module';
import { networkInterfaces, tmpdir } from 'node:os';
import { extname, join, resolve, sep } from 'node:path';
import { parseArgs } from 'node:util';

import { paste, testPage } from './chromium.mjs';
import { runEndOfInputCases } from './endofinput_cases.mjs';

const puppeteer = createRequire(import.meta.url)('puppeteer-core');

const { values: options } = parseArgs({
  options: {
    site: { type: 'string' },
    cases: { type: 'string' },
    browser: { type: 'string' },
    output: { type: 'string' },
  },
});
const Programs = ['carsheet', 'carkinds', 'carswitch', 'carfleet'];
const ScreenshotCase = 'carsheet/malformed_age';
const Wait = { timeout: 20000, polling: 10 };
const LongFleet = 10000;
// The name a classroom's address goes by when this machine has none but
// loopback: Chromium resolves it to 127.0.0.2, and an http page of a name is
// no secure context, as one of a LAN address is not.
const ClassroomName = 'classe.test';

const work = mkdtempSync(join(tmpdir(), 'vehicules-browser-'));

function escaped(text) {
  return JSON.stringify(text);
}

// serve.mjs on `host`, on a free port; resolves to its address.
function serve(host) {
  const server = spawn(process.execPath, [join(options.site, 'serve.mjs'), '--host', host, '--port', '0', options.site],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolvePromise, reject) => {
    server.stdout.once('data', (data) => resolvePromise({
      address: data.toString().split('\n')[0].trim(),
      stop: () => server.kill(),
    }));
    server.once('exit', () => reject(new Error('serve.mjs did not start')));
  });
}

// A static server as plain as a school's or a page host's: the file and its
// type, no other header.
const Types = { '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript', '.css': 'text/css',
                '.wasm': 'application/wasm', '.map': 'application/json' };
function plainServer(tls) {
  const handler = async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = resolve(join(options.site, path.endsWith('/') ? `${path}index.html` : path));
    try {
      if (!file.startsWith(resolve(options.site) + sep)) throw new Error('outside');
      const body = await readFile(file);
      response.writeHead(200, { 'Content-Type': Types[extname(file)] ?? 'application/octet-stream' }).end(body);
    } catch {
      response.writeHead(404).end();
    }
  };
  const server = tls === undefined ? createHttpServer(handler) : createHttpsServer(tls, handler);
  return new Promise((resolvePromise) => {
    server.listen(0, '127.0.0.1', () => resolvePromise({
      address: `${tls === undefined ? 'http' : 'https'}://localhost:${server.address().port}/`,
      stop: () => server.close(),
    }));
  });
}

// A certificate for localhost, made for this run (the browser is told to
// accept it).
function certificate() {
  const key = join(work, 'key.pem');
  const cert = join(work, 'cert.pem');
  const made = spawnSync('openssl', ['req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1',
                                     '-nodes', '-days', '1', '-subj', '/CN=localhost', '-addext',
                                     'subjectAltName=DNS:localhost', '-keyout', key, '-out', cert],
                         { stdio: 'ignore' });
  return made.status === 0 ? { key: readFileSync(key), cert: readFileSync(cert) } : null;
}

// An IPv4 address of this machine that is not loopback, if it has one.
function lanAddress() {
  return Object.values(networkInterfaces()).flat()
    .find((address) => address.family === 'IPv4' && !address.internal)?.address ?? null;
}

function cases() {
  const found = [];
  for (const program of Programs) {
    for (const file of readdirSync(join(options.cases, program)).sort()) {
      if (!file.endsWith('.in')) continue;
      const base = join(options.cases, program, file.slice(0, -3));
      const status = existsSync(`${base}.status`) ? Number(readFileSync(`${base}.status`, 'latin1')) : 0;
      const input = readFileSync(`${base}.in`, 'latin1');
      const node = spawnSync(process.execPath, [join(options.site, `${program}.js`)],
                             { input: Buffer.from(input, 'latin1') });
      found.push({ program, name: `${program}/${file.slice(0, -3)}`, input, out: readFileSync(`${base}.out`),
                   err: node.stderr, status });
    }
  }
  return found;
}

// The lines of an input as typed: each ends with Enter but the last one when
// the input does not end with a line end (LF, CR LF or a lone CR).
function typedLines(input) {
  const pieces = input.split(/\r\n|\r|\n/);
  const last = pieces.pop();
  return { lines: pieces, rest: last };
}

async function typeText(page, text) {
  for (const character of text) {
    if (character === '\x1a') {
      await page.keyboard.down('Control');
      await page.keyboard.press('KeyZ');
      await page.keyboard.up('Control');
    } else {
      await page.keyboard.sendCharacter(character);
    }
  }
}

async function endOfInput(page) {
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyD');
  await page.keyboard.up('Control');
}

// Waits until the program asks for a line or has ended, and what it wrote is
// on the screen; the count of bytes it had written by then, or null once it
// has ended.
async function nextRead(page) {
  await page.waitForFunction(() => {
    const session = window.vehicules.session();
    return session !== null && (session.waiting || session.ended) && window.vehicules.drawn();
  }, Wait);
  return page.evaluate(() => {
    const session = window.vehicules.session();
    return session.ended ? null : session.out.count;
  });
}

// The terminal's expected lines: the output with each typed line echoed where
// the program read it, then the report.
function expectedScreen(out, typed, err) {
  let stream = '';
  let position = 0;
  for (const { at, text, enter } of typed) {
    stream += out.subarray(position, at).toString('utf8') + text.replaceAll('\x1a', '^Z') + (enter ? '\r\n' : '');
    position = at;
  }
  stream += out.subarray(position).toString('utf8') + err.toString('utf8');
  const lines = stream.split('\r\n').map((line) => line.trimEnd());
  while (lines.length > 0 && lines[lines.length - 1] === '') lines.pop();
  return lines;
}

// The run's end as the page has it: what the program wrote (as far as the
// page keeps it), its status, the status line.
function ending(page) {
  return page.evaluate(() => {
    const session = window.vehicules.session();
    return {
      out: Array.from(session.out.record),
      outCount: session.out.count,
      err: Array.from(session.err.record),
      status: session.status,
      shown: document.getElementById('status').textContent,
    };
  });
}

// The program's output and report as the page kept them, and how they differ
// from the case's output and node's report.
function streamsCompared(result, testCase) {
  const out = Buffer.from(result.out);
  const err = Buffer.from(result.err);
  const failures = [];
  if (!out.equals(testCase.out)) {
    failures.push(`output ${escaped(out.toString('latin1'))}\n  expected ${escaped(testCase.out.toString('latin1'))}`);
  }
  if (!err.equals(testCase.err)) {
    failures.push(`report ${escaped(err.toString('latin1'))}\n  under node ${escaped(testCase.err.toString('latin1'))}`);
  }
  return { out, err, failures };
}

async function runCase(page, address, testCase, answers) {
  const started = Date.now();
  await page.goto(`${address}?program=${testCase.program}`);
  const { lines, rest } = typedLines(testCase.input);
  const typed = [];
  let firstPrompt = null;
  let ended = false;
  let entered = null;
  for (const line of lines) {
    const at = await nextRead(page);
    if (entered !== null) answers.push(Date.now() - entered);
    if (at === null) {
      ended = true;
      break;
    }
    firstPrompt ??= Date.now() - started;
    typed.push({ at, text: line, enter: true });
    await typeText(page, line);
    await page.keyboard.press('Enter');
    entered = Date.now();
  }
  for (let ends = 0; !ended; ++ends) {
    const at = await nextRead(page);
    if (at === null || ends === 100) break;
    firstPrompt ??= Date.now() - started;
    const text = ends === 0 ? rest : '';
    typed.push({ at, text, enter: false });
    await typeText(page, text);
    await endOfInput(page);
  }
  await page.waitForFunction(() => window.vehicules.session().ended && window.vehicules.drawn(), Wait);
  const result = await ending(page);
  const screenText = await page.evaluate(() => window.vehicules.screenText());
  const { out, err, failures } = streamsCompared(result, testCase);
  if (result.status !== testCase.status || result.shown !== `Programme terminé : statut ${testCase.status}`) {
    failures.push(`status ${result.status}, shown ${escaped(result.shown)}; expected ${testCase.status}`);
  }
  const screen = expectedScreen(out, typed, err);
  if (JSON.stringify(screenText) !== JSON.stringify(screen)) {
    failures.push(`terminal ${escaped(screenText.join('\n'))}\n  expected ${escaped(screen.join('\n'))}`);
  }
  return { failures, firstPrompt, ends: typed.filter(({ enter }) => !enter).length };
}

// The same case typed ahead: the whole input at once as the page opens,
// without waiting for a prompt, then as many ends of input as the case
// needed when typed line by line (`ends`), each once the program asks. A
// program given all its lines must end with no more; it must get the same
// bytes. The screen differs (the echo comes where it was typed), so bytes,
// report and status are compared.
async function runTypedAhead(page, address, testCase, ends) {
  await page.goto(`${address}?program=${testCase.program}`);
  await page.waitForFunction(() => window.vehicules?.session() != null, Wait);
  const { lines, rest } = typedLines(testCase.input);
  for (const line of lines) {
    await typeText(page, line);
    await page.keyboard.press('Enter');
  }
  await typeText(page, rest);
  for (let end = 0; end < ends; ++end) {
    if (await nextRead(page) === null) break;
    await endOfInput(page);
  }
  const ended = await page.waitForFunction(() => window.vehicules.session().ended, { timeout: 5000, polling: 10 })
    .then(() => true, () => false);
  if (!ended) return [`the program still waits, though all of its input was typed`];
  await page.waitForFunction(() => window.vehicules.session().ended && window.vehicules.drawn(), Wait);
  const result = await ending(page);
  const { failures } = streamsCompared(result, testCase);
  if (result.status !== testCase.status) failures.push(`status ${result.status}; expected ${testCase.status}`);
  return failures;
}

// What the page tells of where it is: a secure context or not,
// SharedArrayBuffer or not.
function origin(page) {
  return page.evaluate(() => ({ secure: window.isSecureContext, shared: typeof SharedArrayBuffer !== 'undefined' }));
}

// The hosting modes; `secure` is whether the page is a secure context there.
const https = certificate();
const lan = lanAddress();
const Modes = [
  { key: 'serve', name: 'serve.mjs on loopback', start: () => serve('127.0.0.1'), secure: true, typedAhead: true },
  { key: 'static', name: 'a static server with no header of its own, http on localhost',
    start: () => plainServer(), secure: true },
  https === null
    ? { key: 'https', name: 'a static server over https', skipped: 'openssl could not make a certificate' }
    : { key: 'https', name: 'a static server with no header of its own, https on localhost',
        start: () => plainServer(https), secure: true },
  lan !== null
    ? { key: 'lan', name: `serve.mjs on this machine's address ${lan}, plain http`, start: () => serve(lan),
        secure: false }
    : { key: 'lan', name: `serve.mjs on 127.0.0.2, plain http to the name ${ClassroomName}`,
        start: async () => {
          const served = await serve('127.0.0.2');
          const port = new URL(served.address).port;
          return { ...served, address: `http://${ClassroomName}:${port}/` };
        },
        secure: false },
];

async function hostingMode(page, mode, testCases, loads, answers) {
  let failed = 0;
  const report = (name, failures) => {
    console.log(`${failures.length === 0 ? 'ok  ' : 'FAIL'} [${mode.key}] ${name}`);
    for (const failure of failures) console.log(`  ${failure}`);
    failed += failures.length === 0 ? 0 : 1;
  };
  const { address, stop } = await mode.start();
  try {
    await page.goto(address);
    const found = await origin(page);
    report(`${mode.name}: secure context ${found.secure}, SharedArrayBuffer ${found.shared}`,
           found.secure === mode.secure ? [] : [`secure context ${found.secure}, expected ${mode.secure}`]);
    const ends = new Map();
    for (const testCase of testCases) {
      const { failures, firstPrompt, ends: needed } = await runCase(page, address, testCase, answers);
      ends.set(testCase, needed);
      if (firstPrompt !== null) loads.push(firstPrompt);
      if (testCase.name === ScreenshotCase) {
        await page.screenshot({ path: join(options.output, `${mode.key}_${testCase.name.replace('/', '_')}.png`) });
      }
      report(testCase.name, failures);
    }
    if (mode.typedAhead) {
      for (const testCase of testCases) {
        report(`${testCase.name}, typed ahead`, await runTypedAhead(page, address, testCase, ends.get(testCase)));
      }
      failed += await runEndOfInputCases(page, address);
    }
  } finally {
    stop();
  }
  return failed;
}

async function asFile(page) {
  await page.goto(`file://${resolve(options.site, 'index.html')}`);
  const problem = await page.$eval('#problem', (element) => (element.hidden ? '' : element.textContent));
  await page.screenshot({ path: join(options.output, 'file.png') });
  return problem.includes('file://') && problem.includes('serve.mjs') && problem.includes('serveur web')
    ? [] : [`no French word of what to do, opened as a file: ${escaped(problem)}`];
}

// The answers for a fleet of `count` vehicles: cars and utility vehicles in
// turn, then STOP and the final Enter (as bench/fleetinput.cpp writes them).
function fleetAnswers(count) {
  const lines = [];
  for (let i = 0; i < count; ++i) {
    const utility = i % 2 === 1;
    lines.push('oui', utility ? '1' : '0', `Marque${i}`, String(i % 40), String(i % 20));
    if (utility) lines.push(String(i % 4000));
  }
  lines.push('STOP', '');
  return `${lines.join('\n')}\n`;
}

// The memory of the page's renderer process (the page and its workers), in
// bytes: of the processes under the browser's that say they are renderers,
// the largest (the others hold blank pages). Resident is all its pages in
// memory, the browser's code and fonts that every renderer maps included;
// private, its own (anonymous) pages alone.
function rendererMemory(browserId) {
  const parents = new Map();
  for (const entry of readdirSync('/proc')) {
    try {
      // The parent is the second field after the command's name, which may hold blanks.
      const stat = readFileSync(`/proc/${entry}/stat`, 'latin1');
      parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch {
      // not a process, or one that has ended meanwhile
    }
  }
  const under = (id) => id === browserId || (parents.has(id) && id > 1 && under(parents.get(id)));
  let largest = { resident: 0, private: 0 };
  for (const id of parents.keys()) {
    try {
      if (!under(id) || !readFileSync(`/proc/${id}/cmdline`, 'latin1').includes('--type=renderer')) continue;
      const status = readFileSync(`/proc/${id}/status`, 'latin1');
      const field = (name) => Number(new RegExp(`${name}:\\s+(\\d+) kB`).exec(status)?.[1] ?? 0) * 1024;
      if (field('VmRSS') > largest.resident) largest = { resident: field('VmRSS'), private: field('RssAnon') };
    } catch {
      // a process that has ended meanwhile
    }
  }
  return largest;
}

const megabytes = ({ resident, private: own }) => `${(resident / 1e6).toFixed(0)} MB (private `
  + `${(own / 1e6).toFixed(0)} MB)`;

// The page's own JavaScript heap (its workers' aside), in bytes: what its
// objects take, garbage not yet collected included, and what the engine
// holds for them.
async function javascriptHeap(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  const value = (name) => metrics.find((metric) => metric.name === name)?.value ?? 0;
  return { used: value('JSHeapUsedSize'), total: value('JSHeapTotalSize') };
}

const heapMegabytes = ({ used, total }) => `${(used / 1e6).toFixed(0)} MB of ${(total / 1e6).toFixed(0)} MB`;

// The long run: the whole fleet pasted at once into carfleet.
async function longRun(page, address, browserId) {
  const answers = fleetAnswers(LongFleet);
  const node = spawnSync(process.execPath, [join(options.site, 'carfleet.js')],
                         { input: answers, maxBuffer: 1 << 28 });
  await page.goto(`${address}?program=carfleet`);
  const prompt = await nextRead(page);
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const before = rendererMemory(browserId);
  const started = Date.now();
  await paste(page, answers);
  await page.waitForFunction(() => window.vehicules.session().ended, { timeout: 120000, polling: 5 });
  const ran = Date.now() - started;
  await page.waitForFunction(() => window.vehicules.drawn(), { timeout: 120000, polling: 5 });
  const elapsed = Date.now() - started;
  const memory = rendererMemory(browserId);
  const heap = await javascriptHeap(cdp);
  // What the renderer keeps, once what it no longer needs is collected (the
  // browser does that of itself, later).
  await cdp.send('HeapProfiler.collectGarbage');
  const kept = rendererMemory(browserId);
  const keptHeap = await javascriptHeap(cdp);
  const result = await ending(page);
  // The listing, from its header to the sum, must be on the terminal whole.
  const Header = '>>> Affichage de la liste des vehicules <<<';
  const listing = await page.evaluate((header) => {
    const lines = window.vehicules.screenText();
    return lines.slice(lines.findIndex((line) => line.includes(header)));
  }, Header);
  const echo = { at: prompt, text: answers.replaceAll('\n', '\r\n'), enter: false };
  const expectedLines = expectedScreen(node.stdout, [echo], Buffer.alloc(0));
  const expectedListing = expectedLines.slice(expectedLines.findIndex((line) => line.includes(Header)));
  const failures = [];
  const start = node.stdout.subarray(0, result.out.length);
  if (result.outCount !== node.stdout.length || !Buffer.from(result.out).equals(start)) {
    failures.push(`output: ${result.outCount} bytes, the first ${result.out.length} kept; node wrote ${node.stdout.length}`);
  }
  if (result.status !== 0 || node.status !== 0) failures.push(`status ${result.status}, under node ${node.status}`);
  if (JSON.stringify(listing) !== JSON.stringify(expectedListing)) {
    failures.push(`the listing on the terminal: ${listing.length} lines from ${escaped(listing[0])}, expected `
                  + `${expectedListing.length} from ${escaped(expectedListing[0])}`);
  }
  await page.screenshot({ path: join(options.output, 'serve_carfleet_long.png') });
  console.log(`long run: ${LongFleet} vehicles pasted into carfleet, ${node.stdout.length} bytes written, `
              + `listing of ${listing.length} lines: ${ran} ms to the program's end, ${elapsed} ms to the last line `
              + `drawn; renderer memory ${megabytes(before)} before the paste, ${megabytes(memory)} then, `
              + `${megabytes(kept)} once its garbage is collected; the page's JavaScript heap ${heapMegabytes(heap)} `
              + `then, ${heapMegabytes(keptHeap)} once collected`);
  return failures;
}

const profile = join(work, 'profile');
mkdirSync(options.output, { recursive: true });
const browser = await puppeteer.launch({
  executablePath: options.browser,
  headless: true,
  userDataDir: profile,
  acceptInsecureCerts: true,
  args: [
    '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync',
    // Nothing leaves this machine: the classroom's name is loopback.
    `--host-resolver-rules=MAP ${ClassroomName} 127.0.0.2`,
    // Chromium refuses to start as root with its sandbox on; users are not root.
    ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
  ],
});
let failed = 0;
try {
  const page = await testPage(browser);
  await page.setViewport({ width: 1000, height: 700 });
  const testCases = cases();
  const loads = [];
  const answers = [];
  for (const mode of Modes) {
    if (mode.skipped !== undefined) {
      console.log(`skipped [${mode.key}] ${mode.name}: ${mode.skipped}`);
      continue;
    }
    failed += await hostingMode(page, mode, testCases, loads, answers);
  }
  const file = await asFile(page);
  console.log(`${file.length === 0 ? 'ok  ' : 'FAIL'} the page opened as a file says what to do`);
  for (const failure of file) console.log(`  ${failure}`);
  failed += file.length === 0 ? 0 : 1;

  // The long run in a renderer of its own, not one that held the pages before.
  await page.close();
  const context = await browser.createBrowserContext();
  const longPage = await testPage(context);
  await longPage.setViewport({ width: 1000, height: 700 });
  const { address, stop } = await serve('127.0.0.1');
  try {
    const long = await longRun(longPage, address, browser.process().pid);
    console.log(`${long.length === 0 ? 'ok  ' : 'FAIL'} the long run`);
    for (const failure of long) console.log(`  ${failure}`);
    failed += long.length === 0 ? 0 : 1;
  } finally {
    stop();
  }
  const spread = (times, what) => {
    times.sort((a, b) => a - b);
    return `median ${times[times.length >> 1]} ms, from ${times[0]} to ${times[times.length - 1]} ms over `
      + `${times.length} ${what}`;
  };
  console.log(`page load to the first read: ${spread(loads, 'loads')}`);
  console.log(`Enter to the next read (a run over the input so far): ${spread(answers, 'lines')}`);
} finally {
  await browser.close();
  rmSync(work, { recursive: true, force: true });
}
process.exit(failed === 0 ? 0 : 1);
