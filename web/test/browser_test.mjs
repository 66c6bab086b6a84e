// The browser test: the transcript cases typed into the page's terminal in
// headless Chromium, as a user types them.
//   node browser_test.mjs --site DIR --cases DIR --browser PATH --output DIR
//
// For each case it waits for the program to ask for a line, types the line and
// Enter, and after the last line hands over the end of input (Ctrl-D) until
// the program ends. It then compares what the program wrote with the case's
// exact output, its report on standard error with the one the same program
// writes under node (the node tests match that against the case's pattern),
// the terminal's text with the output and the echoed lines, and the status
// the page shows with the case's status. One case leaves a screenshot in
// DIR of --output. The page served without the two isolation headers must say
// why it cannot start. Exits with 1 when any check fails.
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { parseArgs } from 'node:util';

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

function escaped(text) {
  return JSON.stringify(text);
}

// A server of the site on a free loopback port; resolves to its address.
function serve(extra = []) {
  const server = spawn(process.execPath, [join(options.site, 'serve.mjs'), '--port', '0', ...extra, options.site],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    server.stdout.once('data', (data) => resolve({ server, address: data.toString().trim() }));
    server.once('exit', () => reject(new Error('the server did not start')));
  });
}

function cases() {
  const found = [];
  for (const program of Programs) {
    for (const file of readdirSync(join(options.cases, program)).sort()) {
      if (!file.endsWith('.in')) continue;
      const base = join(options.cases, program, file.slice(0, -3));
      const status = existsSync(`${base}.status`) ? Number(readFileSync(`${base}.status`, 'latin1')) : 0;
      found.push({ program, name: `${program}/${file.slice(0, -3)}`, base, status });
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

// Waits until the program asks for a line or has ended; the count of bytes it
// had written by then, or null once it has ended.
async function nextRead(page) {
  await page.waitForFunction(() => {
    const session = window.vehicules.session();
    return session !== null && (session.waiting || session.ended);
  }, Wait);
  return page.evaluate(() => {
    const session = window.vehicules.session();
    return session.ended ? null : session.out.length;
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

async function runCase(page, address, testCase) {
  const input = readFileSync(`${testCase.base}.in`, 'latin1');
  const expectedOut = readFileSync(`${testCase.base}.out`);
  const node = spawnSync(process.execPath, [join(options.site, `${testCase.program}.js`)],
                         { input: Buffer.from(input, 'latin1') });
  const started = Date.now();
  await page.goto(`${address}?program=${testCase.program}`);
  const { lines, rest } = typedLines(input);
  const typed = [];
  let firstPrompt = null;
  let ended = false;
  for (const line of lines) {
    const at = await nextRead(page);
    if (at === null) {
      ended = true;
      break;
    }
    firstPrompt ??= Date.now() - started;
    typed.push({ at, text: line, enter: true });
    await typeText(page, line);
    await page.keyboard.press('Enter');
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
  await page.waitForFunction(() => window.vehicules.session().ended, Wait);
  const result = await page.evaluate(() => {
    const session = window.vehicules.session();
    return {
      out: session.out,
      err: session.err,
      status: session.status,
      shown: document.getElementById('status').textContent,
      screen: window.vehicules.screenText(),
    };
  });
  const out = Buffer.from(result.out);
  const err = Buffer.from(result.err);
  const failures = [];
  if (!out.equals(expectedOut)) {
    failures.push(`output ${escaped(out.toString('latin1'))}\n  expected ${escaped(expectedOut.toString('latin1'))}`);
  }
  if (!err.equals(node.stderr)) {
    failures.push(`report ${escaped(err.toString('latin1'))}\n  under node ${escaped(node.stderr.toString('latin1'))}`);
  }
  if (result.status !== testCase.status || result.shown !== `Programme terminé : statut ${testCase.status}`) {
    failures.push(`status ${result.status}, shown ${escaped(result.shown)}; expected ${testCase.status}`);
  }
  const screen = expectedScreen(out, typed, err);
  if (JSON.stringify(result.screen) !== JSON.stringify(screen)) {
    failures.push(`terminal ${escaped(result.screen.join('\n'))}\n  expected ${escaped(screen.join('\n'))}`);
  }
  if (testCase.name === ScreenshotCase) {
    mkdirSync(options.output, { recursive: true });
    await page.screenshot({ path: join(options.output, `${testCase.name.replace('/', '_')}.png`) });
  }
  return { failures, firstPrompt };
}

async function withoutIsolation(page) {
  const { server, address } = await serve(['--no-isolation']);
  try {
    await page.goto(`${address}?program=carsheet`);
    const problem = await page.$eval('#problem', (element) => (element.hidden ? '' : element.textContent));
    return problem.includes('SharedArrayBuffer') && problem.includes('Cross-Origin-Embedder-Policy')
      ? [] : [`no clear message without the isolation headers: ${escaped(problem)}`];
  } finally {
    server.kill();
  }
}

const profile = mkdtempSync(join(tmpdir(), 'vehicules-chromium-'));
const { server, address } = await serve();
const browser = await puppeteer.launch({
  executablePath: options.browser,
  headless: true,
  userDataDir: profile,
  args: [
    '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync',
    // Chromium refuses to start as root with its sandbox on; users are not root.
    ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
  ],
});
let failed = 0;
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1000, height: 700 });
  const loads = [];
  for (const testCase of cases()) {
    const { failures, firstPrompt } = await runCase(page, address, testCase);
    if (firstPrompt !== null) loads.push(firstPrompt);
    console.log(`${failures.length === 0 ? 'ok  ' : 'FAIL'} ${testCase.name}`);
    for (const failure of failures) console.log(`  ${failure}`);
    failed += failures.length === 0 ? 0 : 1;
  }
  const isolation = await withoutIsolation(page);
  console.log(`${isolation.length === 0 ? 'ok  ' : 'FAIL'} page without the isolation headers`);
  for (const failure of isolation) console.log(`  ${failure}`);
  failed += isolation.length === 0 ? 0 : 1;
  loads.sort((a, b) => a - b);
  console.log(`page load to the first read: median ${loads[loads.length >> 1]} ms, ` +
              `from ${loads[0]} to ${loads[loads.length - 1]} ms over ${loads.length} loads`);
} finally {
  await browser.close();
  server.kill();
  rmSync(profile, { recursive: true, force: true });
}
process.exit(failed === 0 ? 0 : 1);
