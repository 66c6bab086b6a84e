// The page test: what a user meets around the programs' dialogue, in
// headless Chromium, as a table of checks.
//   node page_test.mjs --site DIR --source DIR --browser PATH --output DIR
//
// Each check opens the page afresh and drives it by keyboard and mouse: runs
// that go on with the server stopped (the page's memory, then its service
// worker after a reload), with no request per Enter, a reload over plain
// http that asks the server for the page alone (every file it loads named
// by its digest), the service worker's copy of one version of each file, a
// run that cannot start and tries again at the next Enter, the status through a long paste
// and the final wait, the
// keyboard leaving the terminal and coming back, the terminal's text in the
// accessibility tree, axe-core's WCAG 2.1 A and AA rules, the layout at a
// phone's and a desktop's size (screenshots left in DIR of --output), Ctrl+C
// with and without a selection, Backspace over a wrapped line, over wide
// characters and over a tab, a paste of several lines, a long listing's
// scroll bar and its lines through a narrowing and widening, the status and the
// explanation of a failure, the address and an unknown program, the lesson
// pane against the repository's sources (--source). Exits with 1 when any
// check fails.
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, rmSync } from 'node:fs';
import { createServer, request as httpRequest } from 'node:http';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { parseArgs } from 'node:util';
import { launch, paste, serve, testPage } from './chromium.mjs';

const { values: options } = parseArgs({
  options: {
    site: { type: 'string' },
    source: { type: 'string' },
    browser: { type: 'string' },
    output: { type: 'string' },
    only: { type: 'string' }, // a pattern: the checks whose names match it
  },
});
const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const Wait = { timeout: 20000, polling: 10 };
const Desktop = { width: 1280, height: 800 };
const Phone = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };

function escaped(text) {
  return JSON.stringify(text);
}

// A check's failures gathered as it goes.
class Failures extends Array {
  expect(condition, message) {
    if (!condition) this.push(message);
  }

  equal(actual, expected, what) {
    if (JSON.stringify(actual) !== JSON.stringify(expected)) {
      this.push(`${what}: ${escaped(actual)}\n    expected ${escaped(expected)}`);
    }
  }
}

// What `program` writes under node for `answers`: the bytes the page must
// show.
function nodeOutput(program, answers) {
  return spawnSync(process.execPath, [join(options.site, `${program}.js`)], { input: answers }).stdout.toString();
}

// The site behind a proxy of this test that counts the requests, and is
// stopped as a server that goes away is: its connections cut, new ones
// refused.
async function countingSite() {
  const { server, address } = await serve(options.site);
  const target = new URL(address);
  const asked = [];
  let running = true;
  const sockets = new Set();
  const proxy = createServer((request, response) => {
    asked.push(request.url);
    const forwarded = httpRequest({ host: target.hostname, port: target.port, path: request.url,
                                    method: request.method, headers: request.headers }, (answer) => {
      response.writeHead(answer.statusCode, answer.headers);
      answer.pipe(response);
    });
    forwarded.on('error', () => response.destroy());
    request.pipe(forwarded);
  });
  proxy.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  await new Promise((resolve) => { proxy.listen(0, '127.0.0.1', resolve); });
  return {
    address: `http://127.0.0.1:${proxy.address().port}/`,
    requests: () => asked.length,
    asked: () => [...asked], // the addresses asked, in order
    stop() {
      if (!running) return;
      running = false;
      proxy.close();
      for (const socket of sockets) socket.destroy();
      server.kill();
    },
  };
}

// The statuses shown from now on, one per change, as the page wrote them.
async function recordStatuses(page) {
  await page.evaluate(() => {
    window.statuses = [];
    new MutationObserver((records) => {
      for (const record of records) {
        for (const node of record.addedNodes) window.statuses.push(node.textContent);
      }
    }).observe(document.getElementById('status'), { childList: true, characterData: true, subtree: true });
  });
}

async function open(page, address, query) {
  await page.goto(`${address}${query}`);
}

// Waits until the program asks for a line or has ended.
async function nextRead(page) {
  await page.waitForFunction(() => {
    const session = window.vehicules.session();
    return session !== null && (session.waiting || session.ended) && window.vehicules.drawn();
  }, Wait);
}

// Types each piece: a text character by character, or a named key.
async function keys(page, ...pieces) {
  for (const piece of pieces) {
    if (typeof piece === 'string') {
      for (const character of piece) await page.keyboard.sendCharacter(character);
    } else {
      for (let time = 0; time < (piece.times ?? 1); ++time) await page.keyboard.press(piece.key);
    }
  }
}

async function ctrl(page, key) {
  await page.keyboard.down('Control');
  await page.keyboard.press(key);
  await page.keyboard.up('Control');
}

// Types the pieces and Enter once the program asks, and waits until it has
// written more and asks again (or has ended).
async function answer(page, ...pieces) {
  await nextRead(page);
  const before = await page.evaluate(() => window.vehicules.session().out.count);
  await keys(page, ...pieces, { key: 'Enter' });
  await page.waitForFunction((count) => {
    const session = window.vehicules.session();
    return (session.ended || (session.out.count > count && session.waiting)) && window.vehicules.drawn();
  }, Wait, before);
}

function state(page) {
  return page.evaluate(() => {
    const session = window.vehicules.session();
    return {
      out: session === null ? '' : new TextDecoder().decode(session.out.record),
      ended: session?.ended ?? null,
      program: session?.program ?? null,
      screen: window.vehicules.screenText(),
      status: document.getElementById('status').textContent,
      explanation: document.getElementById('explanation').textContent,
      hint: document.getElementById('hint').textContent,
      url: location.search,
      cols: window.vehicules.size().cols,
    };
  });
}

// Waits until the drawn screen shows `line` as its line `index`.
async function screenLine(page, index, line) {
  try {
    await page.waitForFunction((i, text) => window.vehicules.screenText()[i] === text, Wait, index, line);
  } catch {
    // the comparison below says what the screen shows
  }
  return (await state(page)).screen[index];
}

// The brand the program got, from its display.
function shownBrand(out) {
  return shownBrands(out)[0];
}

// Every brand the program's displays show, in order.
function shownBrands(out) {
  return [...out.matchAll(/Affichage d'une voiture :\r\nMarque = (.*)\r\n/g)].map(([, brand]) => brand);
}

// carfleet's answers for `count` cars, the first numbered `from`, each line
// ended.
function carAnswers(count, from = 0) {
  const lines = [];
  for (let i = from; i < from + count; ++i) lines.push('oui', '0', `Marque${i}`, String(i % 40), String(i % 20));
  return `${lines.join('\n')}\n`;
}

async function finishCar(page) {
  await answer(page, '4');
  await answer(page, '9');
}

async function focusInTerminal(page) {
  return page.evaluate(() => document.activeElement?.closest('#terminal') !== null);
}

async function accessibleNames(page) {
  const client = await page.createCDPSession();
  const { nodes } = await client.send('Accessibility.getFullAXTree');
  await client.detach();
  // A name's runs of blanks come as one blank.
  return nodes.filter((node) => !node.ignored).map((node) => ({ role: node.role?.value, name: node.name?.value ?? '' }));
}

async function axeViolations(page) {
  await page.addScriptTag({ content: axeSource });
  const violations = await page.evaluate(async () => {
    const results = await window.axe.run(document, {
      runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] },
    });
    const found = results.violations.map((violation) => `${violation.id}: ${violation.nodes.map((node) => node.target.join(' ')).join(', ')}`);
    return results.passes.length === 0 ? ['no rule of axe-core ran'] : found;
  });
  return violations;
}

// The layout at one size: no sideways scroll, the terminal inside its box.
async function layout(page, failures, size, name) {
  const measures = await page.evaluate(() => {
    const box = document.getElementById('terminal').getBoundingClientRect();
    const screen = document.querySelector('#terminal .xterm-screen').getBoundingClientRect();
    return {
      pageWidth: document.documentElement.scrollWidth,
      window: window.innerWidth,
      box: { left: box.left, right: box.right, bottom: box.bottom },
      screen: { left: screen.left, right: screen.right, bottom: screen.bottom },
      cols: window.vehicules.size().cols,
      viewport: document.querySelector('meta[name="viewport"]')?.content ?? '',
    };
  });
  failures.expect(measures.viewport.includes('width=device-width'), `no viewport meta: ${escaped(measures.viewport)}`);
  failures.expect(measures.pageWidth <= measures.window, `${name}: the page is ${measures.pageWidth} px wide in ${measures.window}`);
  failures.expect(measures.screen.left >= measures.box.left && measures.screen.right <= measures.box.right
                  && measures.screen.bottom <= measures.box.bottom,
                  `${name}: the terminal ${escaped(measures.screen)} is not inside its box ${escaped(measures.box)}`);
  // Fitted: the columns fill the box but for less than two cells.
  const cell = (measures.screen.right - measures.screen.left) / measures.cols;
  failures.expect(measures.box.right - measures.screen.right < 2 * cell + 12,
                  `${name}: ${measures.cols} columns leave the box's right side empty`);
  mkdirSync(options.output, { recursive: true });
  await page.screenshot({ path: join(options.output, `page-${name}.png`), fullPage: true });
  return measures;
}

// The WebAssembly module `bytes` without its custom section `name`.
function withoutSection(bytes, name) {
  const kept = [bytes.subarray(0, 8)];
  let at = 8;
  const unsigned = () => {
    let value = 0;
    for (let shift = 0; ; shift += 7) {
      const byte = bytes[at++];
      value += (byte & 0x7f) * 2 ** shift;
      if ((byte & 0x80) === 0) return value;
    }
  };
  while (at < bytes.length) {
    const start = at;
    const id = bytes[at++];
    const size = unsigned();
    const end = at + size;
    const named = id === 0 ? bytes.subarray(at + 1, at + 1 + bytes[at]).toString() : '';
    if (named !== name) kept.push(bytes.subarray(start, end));
    at = end;
  }
  return Buffer.concat(kept);
}

// The number of the first line of the repository's `path` that holds `text`.
function sourceLine(path, text) {
  return readFileSync(join(options.source, path), 'utf8').split('\n').findIndex((line) => line.includes(text)) + 1;
}

// What the lesson pane lists where the program waits or failed.
function placeShown(page) {
  return page.$eval('#lesson-place', (box) => (box.hidden ? null
    : [...box.querySelectorAll('li')].map((item) => item.textContent)));
}

// The source line highlighted in the lesson pane: its text, its file, and
// whether its source has the focus.
function highlighted(page) {
  return page.evaluate(() => {
    const row = document.querySelector('#lesson-sources .at');
    return row === null ? null : {
      text: row.textContent,
      path: row.closest('details').dataset.path,
      focused: document.activeElement === row.closest('pre'),
    };
  });
}

// Waits until the page has every program's files, and has handed them to
// its service worker where there is one.
async function allLoaded(page) {
  await page.waitForFunction(() => window.vehicules.loaded() && window.vehicules.offline() !== 'pending', Wait);
}

const Checks = [
  ['measure: requests per Enter after the first load, Enter to the next question at line 400 of a dialogue',
    async (page, _address, failures) => {
      const site = await countingSite();
      try {
        await open(page, site.address, '?program=carfleet');
        await nextRead(page);
        await allLoaded(page);
        await paste(page, carAnswers(79)); // 395 lines
        await page.waitForFunction(() => window.vehicules.session().waiting && window.vehicules.drawn(), Wait);
        const before = site.requests();
        const times = [];
        for (let i = 0; times.length < 25; ++i) {
          for (const line of ['oui', '0', `Typed${i}`, '7', '8']) {
            if (times.length === 25) break;
            await keys(page, line);
            const count = await page.evaluate(() => window.vehicules.session().out.count);
            const started = Date.now();
            await keys(page, { key: 'Enter' });
            await page.waitForFunction((out) => {
              const session = window.vehicules.session();
              return session.out.count > out && session.waiting && window.vehicules.drawn();
            }, { timeout: 20000, polling: 'raf' }, count);
            times.push(Date.now() - started);
          }
        }
        const requests = site.requests() - before;
        failures.equal(requests, 0, 'requests for 25 Enters');
        times.sort((a, b) => a - b);
        console.log(`  measure: ${requests} requests to the server in ${times.length} Enters after the first load; `
                    + `Enter to the next question at lines 396 to 420 of a carfleet dialogue: median `
                    + `${times[Math.floor(times.length / 2)]} ms, from ${times[0]} to ${times[times.length - 1]} ms`);
      } finally {
        site.stop();
      }
    }],

  ['the server stopped mid-run: the next Enter still runs the program, exact bytes; no request per Enter',
    async (page, _address, failures) => {
      const site = await countingSite();
      try {
        await page.setBypassServiceWorker(true); // the page's own memory alone, as over plain http
        await open(page, site.address, '?program=carkinds');
        await answer(page, '1');
        await allLoaded(page);
        const before = site.requests();
        await answer(page, 'Beta');
        await answer(page, '4');
        failures.equal(site.requests() - before, 0, 'requests for two Enters after the first load');
        site.stop();
        await answer(page, '9');
        await answer(page, '2000');
        await answer(page);
        const { out, status } = await state(page);
        failures.equal(out, nodeOutput('carkinds', '1\nBeta\n4\n9\n2000\n\n'), 'the output with the server stopped');
        failures.equal(status, 'Programme terminé : statut 0', 'the status');
        await page.click('[data-program="carswitch"]');
        for (const line of ['0', 'Gamma', '3', '5', '']) await answer(page, line);
        failures.equal((await state(page)).out, nodeOutput('carswitch', '0\nGamma\n3\n5\n\n'), 'another program, still with no server');
      } finally {
        site.stop();
      }
    }],

  ['a run that cannot start says why, keeps what was typed, and the next Enter tries again', async (page, address, failures) => {
    let blocked = true;
    await page.setBypassServiceWorker(true);
    await page.setRequestInterception(true);
    page.on('request', (request) => {
      if (blocked && new URL(request.url()).pathname === '/carsheet.wasm') request.abort('internetdisconnected');
      else request.continue();
    });
    const Unstartable = 'carsheet n’a pas pu démarrer : le serveur ne répond pas (carsheet.wasm). '
      + 'Ce que vous avez tapé est gardé : la prochaine Entrée essaie à nouveau.';
    await open(page, address, '?program=carsheet');
    await page.waitForFunction(() => window.vehicules.session()?.state.name === 'unstartable', Wait);
    failures.equal((await state(page)).status, Unstartable, 'the status at the start');
    await keys(page, 'Alpha', { key: 'Enter' });
    await page.waitForFunction(() => window.vehicules.session().runs === 2
      && window.vehicules.session().state.name === 'unstartable', Wait);
    failures.equal((await state(page)).status, Unstartable, 'the status after a first try');
    blocked = false;
    await keys(page, '4', { key: 'Enter' });
    await nextRead(page);
    await answer(page, '9');
    await answer(page);
    const { out, status } = await state(page);
    failures.equal(out, nodeOutput('carsheet', 'Alpha\n4\n9\n\n'), 'the output once it could start');
    failures.equal(status, 'Programme terminé : statut 0', 'the status');
  }],

  ['over plain http a reload asks the server again for the page alone: the files it names carry their digests',
    async (page, _address, failures) => {
      const site = await countingSite();
      try {
        await page.setBypassServiceWorker(true); // no service worker, as over a classroom's plain http
        await open(page, site.address, '?program=carfleet');
        await nextRead(page);
        await allLoaded(page);
        const first = site.asked();
        failures.expect(first.some((asked) => asked.startsWith('/carfleet.wasm?v=')), `the first load asked ${first.join(' ')}`);
        await page.reload();
        await nextRead(page);
        await allLoaded(page);
        const again = site.asked().slice(first.length);
        failures.expect(again.every((asked) => !asked.includes('?v=')), `the reload asked ${again.join(' ')}`);
        console.log(`  measure: ${first.length} requests to the server for the first load of carfleet and every `
                    + `program's files, ${again.length} for a reload (${again.join(' ')})`);
      } finally {
        site.stop();
      }
    }],

  ['offline: the service worker keeps the page; a reload with the server stopped runs exactly', async (page, _address, failures) => {
    const site = await countingSite();
    try {
      await open(page, site.address, '?program=carkinds');
      await nextRead(page);
      await page.waitForFunction(() => window.vehicules.offline() !== 'pending', Wait);
      failures.equal(await page.evaluate(() => window.vehicules.offline()), 'kept', 'the page kept for use offline');
      site.stop();
      await page.reload();
      for (const line of ['1', 'Beta', '4', '9', '2000', '']) await answer(page, line);
      const { out, status } = await state(page);
      failures.equal(out, nodeOutput('carkinds', '1\nBeta\n4\n9\n2000\n\n'), 'the output after the reload');
      failures.equal(status, 'Programme terminé : statut 0', 'the status');
    } finally {
      site.stop();
    }
  }],

  ['the service worker keeps each file under its address with its digest, and drops its earlier versions',
    async (page, address, failures) => {
      const kept = () => page.evaluate(async () => {
        const names = (await (await caches.open('vehicules')).keys()).map((request) => new URL(request.url));
        const map = JSON.parse(document.querySelector('script[type="importmap"]').textContent).imports;
        return { addresses: names.map((url) => url.pathname + url.search),
                 current: new URL(map['./carkinds.wasm'], location.href).search };
      });
      await open(page, address, '?program=carkinds');
      await nextRead(page);
      await allLoaded(page);
      await page.evaluate(async () => {
        const cache = await caches.open('vehicules');
        await cache.put('carkinds.wasm?v=earlier', new Response('an earlier version'));
        await cache.put('carkinds.wasm?other=1', new Response('another address of the file'));
      });
      failures.expect((await kept()).addresses.includes('/carkinds.wasm?v=earlier'), 'the earlier version put in');
      await page.reload();
      await nextRead(page);
      await allLoaded(page);
      const { addresses, current } = await kept();
      failures.equal(addresses.filter((name) => name.startsWith('/carkinds.wasm')), [`/carkinds.wasm${current}`],
                     'the copies of carkinds.wasm once the page has been kept again');
      failures.expect(current.startsWith('?v='), `the page's address of carkinds.wasm: ${current}`);
      failures.expect(addresses.includes('/'), `the page kept: ${addresses.join(' ')}`);
    }],

  ['status through a long paste and the final wait: running, then waiting for the last Enter, then ended',
    async (page, address, failures) => {
      await open(page, address, '?program=carfleet');
      await nextRead(page);
      failures.equal((await state(page)).status, 'carfleet attend une ligne (réponse puis Entrée)', 'before the paste');
      await recordStatuses(page);
      const lines = [];
      for (let i = 0; i < 2000; ++i) lines.push('oui', String(i % 2), `Marque${i}`, '3', '4', ...(i % 2 === 1 ? ['100'] : []));
      await paste(page, `${lines.join('\n')}\nSTOP\n`);
      await page.waitForFunction(() => window.vehicules.session().waiting && window.vehicules.drawn()
        && window.statuses.length >= 2, Wait);
      failures.equal(await page.evaluate(() => window.statuses),
                     ['carfleet en cours', 'carfleet a fini : il attend la dernière Entrée'], 'the statuses of the paste');
      await keys(page, { key: 'Enter' });
      await page.waitForFunction(() => window.vehicules.session().ended, Wait);
      failures.equal(await page.evaluate(() => window.statuses.slice(2)),
                     ['carfleet en cours', 'Programme terminé : statut 0'], 'the statuses of the last Enter');
    }],

  ['keyboard: Tab leaves the terminal, Shift+Tab comes back', async (page, address, failures) => {
    await open(page, address, '?program=carsheet');
    await nextRead(page);
    failures.expect(await focusInTerminal(page), 'the terminal has not the focus at the start');
    await page.keyboard.press('Tab');
    failures.expect(!(await focusInTerminal(page)), 'Tab stays in the terminal');
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    failures.expect(await focusInTerminal(page), 'Shift+Tab does not come back into the terminal');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    const before = await page.evaluate(() => document.activeElement?.dataset.program ?? document.activeElement?.tagName);
    failures.equal(before, 'carfleet', 'Shift+Tab from the terminal reaches');
    await page.keyboard.press('Tab');
    failures.expect(await focusInTerminal(page), 'Tab from the last program does not reach the terminal');
    await answer(page, 'Alpha');
    const { screen } = await state(page);
    failures.equal(screen[1], 'Marque = Alpha', 'the echo after coming back');
  }],

  ['screen reader: the terminal\'s text in the accessibility tree', async (page, address, failures) => {
    await open(page, address, '?program=carsheet');
    await answer(page, 'Alpha');
    await page.waitForFunction(() => document.getElementById('transcript').textContent.includes('Age ='), Wait);
    const names = await accessibleNames(page);
    const text = names.map((node) => node.name);
    failures.expect(text.includes('Marque = Alpha'), `no "Marque = Alpha" among ${escaped(text)}`);
    failures.expect(text.includes('Age ='), `the prompt "Age =" is not in the tree: ${escaped(text)}`);
    failures.expect(names.some((node) => node.role === 'log' && node.name === 'Transcription du terminal'),
                    'no log named "Transcription du terminal"');
    const input = names.find((node) => node.role === 'textbox');
    failures.expect(input?.name.startsWith('Réponses au programme'), `the terminal's input is named ${escaped(input?.name)}`);
    await finishCar(page);
    await page.waitForFunction(() => document.getElementById('transcript').textContent.includes('Taxe ='), Wait);
    const after = (await accessibleNames(page)).map((node) => node.name);
    failures.expect(after.includes('Taxe = 2.9000000000000000E+002'), `no tax line in the tree: ${escaped(after)}`);
    failures.expect(after.some((name) => name.startsWith('carsheet a fini')), 'the final wait is not in the tree');
  }],

  ['screen reader: past 400 lines the transcript says where it starts', async (page, address, failures) => {
    await open(page, address, '?program=carfleet');
    await nextRead(page);
    await paste(page, `${carAnswers(80)}STOP\n`);
    await page.waitForFunction(() => window.vehicules.session().waiting && window.vehicules.drawn()
      && document.getElementById('transcript').textContent.includes('Somme des taxes'), Wait);
    const entries = await page.$$eval('#transcript p', (all) => all.map((entry) => entry.textContent));
    failures.expect(entries[0].startsWith('Transcription : les 400 dernières lignes du terminal.'),
                    `the first entry: ${escaped(entries[0])}`);
    failures.equal(entries.length, 401, 'the entries: the note and 400 lines');
    failures.expect(entries[entries.length - 1].startsWith('Somme des taxes'), `the last line: ${escaped(entries.slice(-1))}`);
  }],

  ['axe: no WCAG 2.1 A or AA violation, running and after a failure', async (page, address, failures) => {
    await open(page, address, '?program=carkinds');
    await answer(page, '1');
    for (const violation of await axeViolations(page)) failures.push(`running: ${violation}`);
    await answer(page, 'Beta');
    await answer(page, 'quatre');
    await page.waitForFunction(() => window.vehicules.session().ended, Wait);
    for (const violation of await axeViolations(page)) failures.push(`after a failure: ${violation}`);
    await open(page, address, '?program=carsheet');
    await nextRead(page);
    await keys(page, 'A'); // the question comes only once something is typed
    await page.click('[data-program="carfleet"]');
    await page.waitForSelector('#confirm[open]');
    for (const violation of await axeViolations(page)) failures.push(`asking: ${violation}`);
  }],

  ['phone 390x844: fitted terminal, no sideways scroll, no axe violation', async (page, address, failures) => {
    await page.setViewport(Phone);
    await open(page, address, '?program=carswitch');
    await answer(page, '1');
    await answer(page, 'Beta');
    failures.equal((await state(page)).status, 'carswitch attend une ligne (réponse puis Entrée)', 'at "Age = "');
    const { cols } = await layout(page, failures, Phone, 'phone');
    failures.expect(cols < 60, `${cols} columns on a phone`);
    for (const violation of await axeViolations(page)) failures.push(`on a phone: ${violation}`);
    await page.setViewport(Desktop);
  }],

  ['desktop 1280x800: fitted terminal beside the lesson', async (page, address, failures) => {
    await open(page, address, '?program=carkinds');
    for (const line of ['1', 'Beta', '4', '9', '2000']) await answer(page, line);
    await layout(page, failures, Desktop, 'desktop');
    const { screen, status } = await state(page);
    failures.expect(screen.includes('Taxe =  2.9000000000000000E+002'), `no 290 on the screen: ${escaped(screen)}`);
    failures.equal(status, 'carkinds a fini : il attend la dernière Entrée', 'after a utility vehicle\'s display');
  }],

  ['Ctrl+C with a selection copies, the program goes on', async (page, address, failures) => {
    const context = page.browserContext();
    await context.overridePermissions(new URL(address).origin, ['clipboard-read', 'clipboard-sanitized-write']);
    await open(page, address, '?program=carsheet');
    await nextRead(page);
    const row = await page.$eval('#terminal .xterm-screen', (element) => {
      const box = element.getBoundingClientRect();
      return { x: box.left, y: box.top + 4 + 0.5 * box.height / window.vehicules.size().rows };
    });
    await page.mouse.move(row.x + 1, row.y);
    await page.mouse.down();
    await page.mouse.move(row.x + 120, row.y, { steps: 5 });
    await page.mouse.up();
    await ctrl(page, 'KeyC');
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    failures.expect(copied.length > 0 && "Saisie d'une voiture :".startsWith(copied),
                    `the clipboard holds ${escaped(copied)}`);
    const { ended, screen } = await state(page);
    failures.equal(ended, false, 'the program ended');
    failures.expect(!screen.join('\n').includes('^C'), 'Ctrl+C was echoed');
    await page.evaluate(() => document.getSelection()?.removeAllRanges());
  }],

  ['Ctrl+A selects the whole terminal, then Ctrl+C copies it; the program goes on', async (page, address, failures) => {
    const context = page.browserContext();
    await context.overridePermissions(new URL(address).origin, ['clipboard-read', 'clipboard-sanitized-write']);
    await open(page, address, '?program=carsheet');
    await answer(page, 'Alpha');
    await ctrl(page, 'KeyA');
    await ctrl(page, 'KeyC');
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    failures.equal(copied.split('\n').map((line) => line.trimEnd()).filter((line) => line !== ''),
                   ["Saisie d'une voiture :", 'Marque = Alpha', 'Age ='], 'the clipboard');
    const { ended, screen } = await state(page);
    failures.equal(ended, false, 'the program ended');
    failures.expect(!screen.join('\n').includes('^C'), 'Ctrl+C was echoed');
    await finishCar(page);
    failures.equal(shownBrand((await state(page)).out), 'Alpha', 'the brand the program got');
  }],

  ['the echo is what the program gets: pasted C1 controls by their code, a paste that starts with ESC',
    async (page, address, failures) => {
      const table = [
        { pasted: 'ab\u009b2Jcd\n', echo: 'Marque = ab<U+009B>2Jcd', brand: 'ab\u009b2Jcd' },
        { pasted: '\u0085x\u009f\n', echo: 'Marque = <U+0085>x<U+009F>', brand: '\u0085x\u009f' },
        { pasted: '\x1bBeta\n', echo: 'Marque = Beta', brand: 'Beta' },
        { pasted: '\x1b[2JGamma\n', echo: 'Marque = [2JGamma', brand: '[2JGamma' },
      ];
      for (const { pasted, echo, brand } of table) {
        await open(page, address, '?program=carsheet');
        await nextRead(page);
        await paste(page, pasted);
        await page.waitForFunction(() => window.vehicules.session().runs === 2 && window.vehicules.session().waiting
          && window.vehicules.drawn(), Wait).catch(() => {});
        const { screen } = await state(page);
        failures.equal(screen.slice(0, 3), ["Saisie d'une voiture :", echo, 'Age ='], `the screen after ${escaped(pasted)}`);
        await finishCar(page);
        failures.equal(shownBrand((await state(page)).out), brand, `the brand the program got from ${escaped(pasted)}`);
      }
    }],

  ['Backspace on a line longer than the screen takes back its end in place, not the whole line again',
    async (page, address, failures) => {
      await open(page, address, '?program=carsheet');
      await nextRead(page);
      const { cols, rows } = await page.evaluate(() => window.vehicules.size());
      const prompt = 'Marque = '.length;
      // The line ends mid-row, at a row's end, and one past it.
      const base = (rows + 3) * cols - prompt;
      for (const length of [base + 17, base, base + 1]) {
        await open(page, address, '?program=carsheet');
        await nextRead(page);
        await paste(page, 'x'.repeat(length));
        await answer(page, { key: 'Backspace', times: 3 }, 'y');
        const brand = `${'x'.repeat(length - 3)}y`;
        const { screen } = await state(page);
        failures.equal(screen.filter((line) => line.includes('x')).map((line) => line.length),
                       [`Marque = ${brand}`.length], `the rows of a line of ${length}: its lengths`);
        failures.expect(screen[1] === `Marque = ${brand}`, `the line of ${length} is not its ${length - 3} x and y`);
        await finishCar(page);
        failures.expect((await state(page)).out === nodeOutput('carsheet', `${brand}\n4\n9\n`),
                        `the output for a line of ${length} differs from node's for the same answers`);
      }
    }],

  ['copy all and the downloaded transcript: the native program\'s output with the answers echoed', async (page, address, failures) => {
    const context = page.browserContext();
    await context.overridePermissions(new URL(address).origin, ['clipboard-read', 'clipboard-sanitized-write']);
    const folder = join(options.output, 'download');
    rmSync(folder, { recursive: true, force: true });
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder,
                                                     browserContextId: context.id });
    await open(page, address, '?program=carkinds');
    const answers = ['1', 'Beta', '4', '9', '2000'];
    const asked = [];
    for (const line of answers) {
      await nextRead(page);
      asked.push(await page.evaluate(() => window.vehicules.session().out.count));
      await answer(page, line);
    }
    const native = nodeOutput('carkinds', `${answers.join('\n')}\n\n`);
    let text = '';
    asked.forEach((at, index) => {
      text += `${native.slice(index === 0 ? 0 : asked[index - 1], at)}${answers[index]}\r\n`;
    });
    text += native.slice(asked[asked.length - 1]);
    const lines = text.split('\r\n').map((line) => line.trimEnd());
    while (lines[lines.length - 1] === '') lines.pop();
    const expected = `${lines.join('\n')}\n`;
    await page.click('#download');
    const file = join(folder, 'carkinds.txt');
    for (let time = 0; time < 100 && !existsSync(file); ++time) await new Promise((resolve) => { setTimeout(resolve, 50); });
    failures.equal(existsSync(file) ? readFileSync(file, 'utf8') : null, expected, 'the downloaded carkinds.txt');
    await page.click('#copy-all');
    failures.equal(await page.evaluate(() => navigator.clipboard.readText()), expected, 'the text copied');
    await cdp.detach();
  }],

  ['phone: a swipe scrolls the terminal back, not the page; copy all; touch instructions and keys', async (page, address, failures) => {
    await page.setViewport(Phone);
    const context = page.browserContext();
    await context.overridePermissions(new URL(address).origin, ['clipboard-read', 'clipboard-sanitized-write']);
    await open(page, address, '?program=carfleet');
    await nextRead(page);
    const shown = await page.evaluate(() => ({
      instructions: [...document.querySelectorAll('#run p[id$="instructions"]')].filter((p) => !p.hidden)
        .map((p) => p.textContent).join(' '),
      keys: [...document.querySelectorAll('#tools button')].filter((b) => b.offsetParent !== null).map((b) => b.textContent),
    }));
    failures.expect(!/Ctrl|Tab/.test(shown.instructions) && shown.instructions.includes('Entrée'),
                    `the instructions on a touch screen: ${escaped(shown.instructions)}`);
    failures.equal(shown.keys, ['Entrée', 'Fin de l’entrée (Ctrl-D)', 'Texte plus petit', 'Texte plus grand', 'Copier tout', 'Télécharger la transcription (.txt)',
      'Copier le lien de ces réponses'],
                   'the buttons under the terminal');
    await paste(page, `${carAnswers(10)}STOP\n`);
    await page.waitForFunction(() => window.vehicules.session().waiting && window.vehicules.drawn()
      && window.vehicules.screenText().some((line) => line.startsWith('Somme')), Wait);
    const box = await page.$eval('#terminal', (element) => {
      const { left, top, width, height } = element.getBoundingClientRect();
      return { x: left + width / 2, y: top + height / 4, height };
    });
    const before = await page.evaluate(() => ({ scroll: window.scrollY, ...window.vehicules.viewport() }));
    failures.expect(before.viewportY === before.baseY && before.baseY > 0, `no earlier lines: ${escaped(before)}`);
    await page.touchscreen.touchStart(box.x, box.y);
    for (let step = 1; step <= 10; ++step) await page.touchscreen.touchMove(box.x, box.y + step * box.height / 20);
    await page.touchscreen.touchEnd();
    const after = await page.evaluate(() => ({ scroll: window.scrollY, ...window.vehicules.viewport() }));
    failures.expect(after.viewportY < before.viewportY, `the swipe did not scroll the terminal back: ${escaped(after)}`);
    failures.equal(after.scroll, before.scroll, 'the page\'s scroll after the swipe');
    await page.tap('#copy-all');
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    const screen = await page.evaluate(() => window.vehicules.screenText());
    failures.equal(copied, `${screen.join('\n')}\n`, 'the text copied on the phone');
    await page.tap('#key-enter');
    await page.waitForFunction(() => window.vehicules.session().ended, Wait);
    failures.equal((await state(page)).status, 'Programme terminé : statut 0', 'after the Entrée button');
    await open(page, address, '?program=carsheet');
    await nextRead(page);
    await page.tap('#key-end');
    // The end of input ends the brand's read; the program goes on to the age.
    await page.waitForFunction(() => window.vehicules.session().runs === 2 && window.vehicules.session().waiting, Wait);
    const { out } = await state(page);
    failures.expect(out.endsWith('Marque = Age = ') && nodeOutput('carsheet', '').startsWith(out),
                    `after the end of input from its button: ${escaped(out)}`);
    await page.setViewport(Desktop);
  }],

  ['the row being answered stays in sight: 200 % and 400 % zoom, a phone with its keyboard open', async (page, address, failures) => {
    const sizes = [
      ['200 %', { width: 640, height: 400 }],
      ['400 %', { width: 320, height: 200 }],
      ['390x500 with the keyboard', { width: 390, height: 500, isMobile: true, hasTouch: true, deviceScaleFactor: 2 }],
    ];
    for (const [name, size] of sizes) {
      await page.setViewport(size);
      await open(page, address, '?program=carsheet');
      for (const [step, line] of [['Marque', 'Alpha'], ['Age', '4'], ['Puissance', null]]) {
        await nextRead(page);
        if (line === null) await keys(page, '12');
        await new Promise((resolve) => { setTimeout(resolve, 100); });
        const row = await page.evaluate(() => {
          const screen = document.querySelector('#terminal .xterm-screen').getBoundingClientRect();
          const { rows } = window.vehicules.size();
          const top = screen.top + window.vehicules.viewport().cursorY * (screen.height / rows);
          const view = window.visualViewport;
          return { top, bottom: top + screen.height / rows, from: view.offsetTop, to: view.offsetTop + view.height };
        });
        failures.expect(row.top >= row.from - 1 && row.bottom <= row.to + 1, `${name}, at ${step}: the row ${escaped(row)}`);
        if (line !== null) await answer(page, line);
      }
    }
    await page.setViewport(Desktop);
  }],

  ['Left, Right, Home, End and Delete edit the line; the program gets what is shown', async (page, address, failures) => {
    await open(page, address, '?program=carsheet');
    await nextRead(page);
    const { cols } = await state(page);
    const Left = { key: 'ArrowLeft' };
    const table = [
      { name: 'a letter put back', keys: ['Bta', Left, Left, 'e'], brand: 'Beta' },
      { name: 'Home, End, Delete', keys: ['Beta', { key: 'Home' }, 'X', { key: 'End' }, 'Y', { key: 'Home' }, { key: 'Delete' },
        { key: 'ArrowRight' }, { key: 'ArrowRight' }, { key: 'Delete' }], brand: 'BeaY' },
      { name: 'Backspace in the middle', keys: ['Gamma', Left, Left, { key: 'Backspace' }], brand: 'Gama' },
      { name: 'wide characters', keys: ['漢字🚗', Left, Left, { key: 'Delete' }, 'a'], brand: '漢a🚗' },
      { name: 'a wrapped line', keys: ['x'.repeat(cols), { key: 'Home' }, 'A', { key: 'End' }, 'Z'], brand: `A${'x'.repeat(cols)}Z` },
      { name: 'Delete at the end, Left at the start', keys: ['ab', { key: 'Delete' }, { key: 'Home' }, Left, 'c'], brand: 'cab' },
    ];
    // Each row typed key by key, then all at once: the keys come faster
    // than the terminal draws, and each edit's echo still follows.
    const sequences = { ArrowLeft: '\x1b[D', ArrowRight: '\x1b[C', Home: '\x1b[H', End: '\x1b[F', Delete: '\x1b[3~', Backspace: '\x7f' };
    for (const atOnce of [false, true]) {
      for (const { name, keys: typed, brand } of table) {
        const row = atOnce ? `${name}, all at once` : name;
        await open(page, address, '?program=carsheet');
        if (atOnce) {
          await nextRead(page);
          const before = await page.evaluate(() => window.vehicules.session().out.count);
          const pieces = typed.map((piece) => (typeof piece === 'string' ? piece : sequences[piece.key]));
          await page.evaluate((all) => window.vehicules.input(all), [...pieces, '\r']);
          await page.waitForFunction((count) => window.vehicules.session().out.count > count && window.vehicules.drawn(), Wait, before);
        } else {
          await answer(page, ...typed);
        }
        const expected = `Marque = ${brand}`;
        failures.equal(await screenLine(page, 1, expected), expected, `${row}: the echo`);
        await finishCar(page);
        failures.equal(shownBrand((await state(page)).out), brand, `${row}: the brand the program got`);
      }
    }
  }],

  ['Up and Down recall the answers given earlier in the run', async (page, address, failures) => {
    await open(page, address, '?program=carsheet');
    const Up = { key: 'ArrowUp' };
    const Down = { key: 'ArrowDown' };
    await answer(page, 'Alpha');
    await answer(page, Up, Down, '12', Up, Down);
    await answer(page, Up, Up, Down, { key: 'Backspace' }, '3');
    const { out, screen } = await state(page);
    failures.equal(out, nodeOutput('carsheet', 'Alpha\n12\n13\n'), 'the output');
    failures.equal(screen.slice(1, 4), ['Marque = Alpha', 'Age = 12', 'Puissance fiscale = 13'], 'the echo');
  }],

  ['Ctrl+C without a selection interrupts', async (page, address, failures) => {
    await open(page, address, '?program=carsheet');
    await nextRead(page);
    await keys(page, 'Alp');
    await ctrl(page, 'KeyC');
    await page.waitForFunction(() => window.vehicules.session().ended, Wait);
    const { status, screen } = await state(page);
    failures.equal(status, 'Programme interrompu', 'the status');
    failures.equal(screen[1], 'Marque = Alp^C', 'the screen');
  }],

  ['Backspace over a wrapped line', async (page, address, failures) => {
    await open(page, address, '?program=carsheet');
    await nextRead(page);
    const { cols } = await state(page);
    // The line wraps 5 x into its second row; 30 Backspaces take back the 20
    // y, the 5 x and 5 more x of the first row.
    const xs = cols - 'Marque = '.length + 5;
    await answer(page, 'x'.repeat(xs) + 'y'.repeat(20), { key: 'Backspace', times: 30 }, 'Z');
    const expected = `Marque = ${'x'.repeat(xs - 10)}Z`;
    failures.equal(await screenLine(page, 1, expected), expected, 'the echo');
    await finishCar(page);
    failures.equal(shownBrand((await state(page)).out), `${'x'.repeat(xs - 10)}Z`, 'the brand the program got');
  }],

  ['wide characters and a tab, erased by Backspace', async (page, address, failures) => {
    await open(page, address, '?program=carsheet');
    await nextRead(page);
    const { cols } = await state(page);
    // 漢 at the row's last column goes to the next row, leaving a cell empty.
    const fill = 'w'.repeat(cols - 'Marque = '.length - 1);
    await answer(page, '🚗漢a', { key: 'Backspace', times: 2 }, 'b\tc', { key: 'Backspace', times: 2 }, fill, '漢',
                 { key: 'Backspace' }, 'Z');
    const expected = `Marque = 🚗b${fill}Z`;
    failures.equal(await screenLine(page, 1, expected), expected, 'the echo');
    await finishCar(page);
    failures.equal(shownBrand((await state(page)).out), `🚗b${fill}Z`, 'the brand the program got');
    await open(page, address, '?program=carsheet');
    await answer(page, 'A\tB');
    await finishCar(page);
    failures.equal(shownBrand((await state(page)).out), 'A\tB', 'a tab the program got');
  }],

  ['a line half typed when the terminal changes size is written again, then edited', async (page, address, failures) => {
    await open(page, address, '?program=carsheet');
    await nextRead(page);
    await keys(page, 'Bet');
    const before = (await state(page)).cols;
    await page.setViewport({ width: 600, height: 800 }); // a touch screen would reload the page
    await page.waitForFunction((cols) => window.vehicules.size().cols !== cols, Wait, before);
    await answer(page, { key: 'Backspace' }, 'a');
    failures.equal((await state(page)).screen.slice(1, 3), ['Marque = Bet', 'Bea'], 'the screen');
    await finishCar(page);
    failures.equal(shownBrand((await state(page)).out), 'Bea', 'the brand the program got');
  }],

  ['a paste of several lines is echoed at once, as a terminal does', async (page, address, failures) => {
    await open(page, address, '?program=carsheet');
    await nextRead(page);
    await paste(page, 'Alpha\n10\n7\nBe');
    await page.waitForFunction(() => {
      const session = window.vehicules.session();
      return session.waiting && new TextDecoder().decode(session.out.record).includes('Taxe =');
    }, Wait);
    await keys(page, { key: 'Backspace' });
    // The half line is shown where it was typed, before the output that
    // followed it, and again after that output once it is edited.
    const expected = ["Saisie d'une voiture :", 'Marque = Alpha', '10', '7',
      "BeAge = Puissance fiscale = Affichage d'une voiture :", 'Marque = Alpha', 'Age = 10',
      'Puissance fiscale = 7', 'Taxe =  2.6000000000000000E+002', 'B'];
    await page.waitForFunction((lines) => JSON.stringify(window.vehicules.screenText()) === JSON.stringify(lines),
                               Wait, expected).catch(() => {});
    const { screen, out } = await state(page);
    failures.equal(screen, expected, 'the screen');
    failures.equal(shownBrand(out), 'Alpha', 'the brand the program got');
  }],

  ['a paste of many lines is echoed in one write to the terminal', async (page, address, failures) => {
    await open(page, address, '?program=carfleet');
    await nextRead(page);
    const writes = await page.evaluate((text) => {
      const before = window.vehicules.writes();
      const data = new DataTransfer();
      data.setData('text/plain', text);
      document.querySelector('.xterm-helper-textarea')
        .dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
      return window.vehicules.writes() - before;
    }, `${carAnswers(300)}STOP\n`);
    failures.equal(writes, 1, 'the writes of the echo of 1,501 lines');
  }],

  ['a long listing: the scroll bar follows the output after a wheel; narrowed and widened, the terminal keeps every line',
    async (page, address, failures) => {
      await open(page, address, '?program=carfleet');
      await nextRead(page);
      // Where the scroll bar's slider is, against the lines: its lower end
      // is at the track's when the last rows are shown.
      const position = () => page.evaluate(() => {
        const track = document.querySelector('#terminal .scrollbar.vertical');
        const slider = track.querySelector('.slider');
        return { ...window.vehicules.viewport(), atEnd: Math.abs(slider.offsetTop + slider.offsetHeight - track.clientHeight) <= 1 };
      });
      const pasted = async (text, count) => {
        await paste(page, text);
        await page.waitForFunction((n) => window.vehicules.session().waiting && window.vehicules.drawn()
          && (new TextDecoder().decode(window.vehicules.session().out.record).match(/Saisie d'une voiture/g) ?? []).length === n,
                                   Wait, count);
      };
      // Lines enough for several of the terminal's blocks of cells.
      await pasted(carAnswers(300), 300);
      const first = await position();
      failures.expect(first.viewportY === first.baseY && first.atEnd, `after 300 vehicles: ${escaped(first)}`);
      const box = await page.$eval('#terminal', (element) => {
        const { left, top, width, height } = element.getBoundingClientRect();
        return { x: left + width / 2, y: top + height / 2 };
      });
      await page.mouse.move(box.x, box.y);
      for (let turn = 0; turn < 20; ++turn) await page.mouse.wheel({ deltaY: -120 });
      await page.waitForFunction((y) => window.vehicules.viewport().viewportY < y, Wait, first.viewportY).catch(() => {});
      const back = await position();
      failures.expect(back.viewportY < first.viewportY && back.viewportY > first.viewportY - 400 && !back.atEnd,
                      `a wheel up from the end: ${escaped(back)}`);
      await pasted(carAnswers(200, 300), 500);
      const later = await position();
      failures.expect(later.viewportY === later.baseY && later.baseY > first.baseY && later.atEnd,
                      `the output that follows: ${escaped(later)}`);
      await pasted('STOP\n', 500);
      const end = await state(page);
      const lines = end.screen;
      let { cols } = end;
      failures.expect(lines.at(-1).startsWith('Somme'), `the listing's end: ${escaped(lines.at(-1))}`);
      for (const width of [500, 1600, Desktop.width]) {
        await page.setViewport({ ...Desktop, width });
        await page.waitForFunction((before) => window.vehicules.size().cols !== before, Wait, cols).catch(() => {});
        const now = await state(page);
        failures.expect(now.cols !== cols, `${width} px wide: still ${cols} columns`);
        failures.equal(now.screen, lines, `the lines at ${width} px wide`);
        ({ cols } = now);
      }
    }],

  ['status: waiting for a line at each question, for the last Enter at the closing wait alone, ended; typing after the end',
    async (page, address, failures) => {
      // Each program's answers, typed a key at a time, the last of them
      // leading to its closing wait; and the brands its display then shows.
      const dialogues = [
        ['carsheet', ['Alpha', '4', '9'], ['Alpha']],
        ['carkinds', ['1', 'Beta', '4', '9', '2000'], ['Beta']],
        ['carswitch', ['0', 'Gamma', '4', '9'], ['Gamma']],
        ['carfleet', ['oui', '1', 'Delta', '4', '9', '2000', 'oui', '0', 'Epsilon', '3', '4', 'STOP'], ['Delta', 'Epsilon']],
      ];
      for (const [program, answers, brands] of dialogues) {
        await open(page, address, `?program=${program}`);
        await nextRead(page);
        const statuses = [(await state(page)).status];
        for (const line of answers) {
          await answer(page, line);
          statuses.push((await state(page)).status);
        }
        const question = `${program} attend une ligne (réponse puis Entrée)`;
        failures.equal(statuses, [...answers.map(() => question), `${program} a fini : il attend la dernière Entrée`],
                       `${program}'s status at each wait`);
        failures.equal(shownBrands((await state(page)).out), brands, `the brands ${program}'s display shows`);
      }
      await keys(page, { key: 'Enter' });
      await page.waitForFunction(() => window.vehicules.session().ended, Wait);
      await keys(page, 'encore');
      const ended = await state(page);
      failures.equal(ended.status, 'Programme terminé : statut 0', 'at the end');
      failures.expect(ended.hint.includes('Pour recommencer'), `typing after the end says ${escaped(ended.hint)}`);
    }],

  ['a failure explained in French beside the exit status', async (page, address, failures) => {
    await open(page, address, '?program=carsheet');
    await answer(page, 'Alpha');
    await keys(page, 'abc', { key: 'Enter' });
    await page.waitForFunction(() => window.vehicules.session().ended, Wait);
    const { status, explanation, screen } = await state(page);
    failures.equal(status, 'Programme terminé : statut 217', 'the status');
    failures.expect(explanation.includes('nombre entier'), `the explanation: ${escaped(explanation)}`);
    failures.expect(screen.includes('EInOutError: Invalid input'), 'the report is not on the screen as written');
  }],

  ['the address names the program; another one asks first; unknown names', async (page, address, failures) => {
    await open(page, address, '');
    await nextRead(page);
    failures.equal((await state(page)).url, '?program=carsheet', 'the address of the first program');
    await open(page, address, '?program=carkinds');
    await nextRead(page);
    failures.equal(await page.$eval('[aria-pressed="true"]', (button) => button.dataset.program), 'carkinds', 'pressed');
    await keys(page, '1'); // the question comes only once something is typed
    await page.click('[data-program="carfleet"]');
    await page.waitForSelector('#confirm[open]');
    await page.click('#confirm button[value="keep"]');
    let now = await state(page);
    failures.expect(now.program === 'carkinds' && now.url === '?program=carkinds', `kept: ${now.program} ${now.url}`);
    await page.focus('[data-program="carswitch"]');
    await page.keyboard.press('Enter');
    await page.waitForSelector('#confirm[open]');
    await page.keyboard.press('Escape');
    await page.waitForSelector('#confirm:not([open])');
    now = await state(page);
    failures.expect(now.program === 'carkinds' && now.url === '?program=carkinds', `Escape: ${now.program} ${now.url}`);
    await page.click('[data-program="carfleet"]');
    await page.waitForSelector('#confirm[open]');
    await page.click('#confirm-switch');
    await page.waitForFunction(() => window.vehicules.session().program === 'carfleet', Wait);
    failures.equal((await state(page)).url, '?program=carfleet', 'the address after switching');
    await nextRead(page);
    await keys(page, 'oui');
    await page.goBack();
    await page.waitForSelector('#confirm[open]');
    await page.click('#confirm-switch');
    await page.waitForFunction(() => window.vehicules.session().program === 'carkinds', Wait);
    now = await state(page);
    failures.equal([now.program, now.url], ['carkinds', '?program=carkinds'], 'back');
    await open(page, address, '?program=carsheeet');
    await new Promise((resolve) => { setTimeout(resolve, 300); });
    now = await state(page);
    failures.equal(now.status, 'Programme inconnu : « carsheeet »', 'an unknown program');
    failures.equal(now.program, null, 'a program started for an unknown name');
  }],

  ['leaving asks only once something was typed: another program, another page', async (page, address, failures) => {
    await open(page, address, '?program=carsheet');
    await nextRead(page);
    await page.click('[data-program="carkinds"]');
    await page.waitForFunction(() => window.vehicules.session().program === 'carkinds', Wait);
    failures.equal(await page.$eval('#confirm', (dialog) => dialog.open), false, 'asked with nothing typed');
    await open(page, address, '?program=carsheet');
    failures.equal(page.dialogs, [], 'the dialogs on leaving with nothing typed');
    await nextRead(page);
    await keys(page, 'Al');
    await open(page, address, '?program=carsheet');
    failures.equal(page.dialogs, ['beforeunload'], 'the dialogs on leaving with a line half typed');
  }],

  ['a link carries the program and the answers, and replays them on opening', async (page, address, failures) => {
    const context = page.browserContext();
    await context.overridePermissions(new URL(address).origin, ['clipboard-read', 'clipboard-sanitized-write']);
    const table = [
      { program: 'carkinds', answers: ['1', 'Beta', '4', '9', '2000'] },
      { program: 'carswitch', answers: ['1', 'Beta', '4', '9', '2000'] },
      { program: 'carsheet', answers: ['Alpha', { end: true }, '7'] }, // an end of input at the age
    ];
    for (const { program, answers } of table) {
      await open(page, address, `?program=${program}`);
      for (const line of answers) {
        await nextRead(page);
        if (line.end) await ctrl(page, 'KeyD'); else await answer(page, line);
      }
      await nextRead(page);
      const typed = await state(page);
      await page.click('#copy-link');
      const link = await page.evaluate(() => navigator.clipboard.readText());
      await page.goto(link);
      await page.waitForFunction(() => {
        const session = window.vehicules.session();
        return session?.replay.length === 0 && session.waiting && window.vehicules.drawn();
      }, Wait);
      const replayed = await state(page);
      failures.equal(replayed.out, typed.out, `${program}: the output replayed from ${link}`);
      failures.equal(replayed.screen, typed.screen, `${program}: the screen replayed`);
      failures.equal([replayed.status, replayed.url], [typed.status, `?program=${program}`], `${program}: status and address`);
    }
  }],

  ['a reload offers back the answers typed in the tab, and types them again', async (page, address, failures) => {
    await open(page, address, '?program=carsheet');
    await answer(page, 'Alpha');
    await answer(page, '4');
    await page.reload();
    await nextRead(page);
    const offer = await page.$eval('#offer', (element) => ({ hidden: element.hidden, text: element.textContent }));
    failures.equal(offer, { hidden: false, text: '2 réponses avaient été tapées avant le rechargement de la page. Reprendre ces réponses' },
                   'the offer');
    await page.click('#offer button');
    await page.waitForFunction(() => window.vehicules.session()?.replay.length === 0 && window.vehicules.session().waiting
      && window.vehicules.session().runs >= 3, Wait);
    await answer(page, '9');
    failures.equal((await state(page)).out, nodeOutput('carsheet', 'Alpha\n4\n9\n'), 'the output after the reload');
    failures.equal(await page.$eval('#offer', (element) => element.hidden), true, 'the offer once taken');
  }],

  ['dark theme and forced colours: no axe violation, the cursor seen; the text size; disabled buttons look so',
    async (page, address, failures) => {
      await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
      await open(page, address, '?program=carkinds');
      await answer(page, '1');
      const dark = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
      failures.equal(dark, 'rgb(27, 29, 32)', 'the page\'s background in the dark theme');
      for (const violation of await axeViolations(page)) failures.push(`dark: ${violation}`);
      const cdp = await page.createCDPSession(); // puppeteer knows no forced-colors
      await cdp.send('Emulation.setEmulatedMedia', { features: [{ name: 'forced-colors', value: 'active' }] });
      const forced = await page.evaluate(() => {
        const cursor = document.querySelector('#terminal .xterm-cursor');
        const style = cursor === null ? null : getComputedStyle(cursor);
        return {
          adjust: getComputedStyle(document.querySelector('#terminal .xterm-screen')).forcedColorAdjust,
          outline: style === null ? null : `${style.outlineStyle} ${style.outlineWidth}`,
        };
      });
      failures.equal(forced, { adjust: 'none', outline: 'solid 2px' }, 'the terminal and its cursor under forced colours');
      await cdp.send('Emulation.setEmulatedMedia', { features: [] });
      await cdp.detach();
      await page.emulateMediaFeatures([]);
      const before = (await state(page)).cols;
      await page.click('#font-larger');
      await page.waitForFunction((cols) => window.vehicules.size().cols < cols, Wait, before).catch(() => {});
      failures.expect((await state(page)).cols < before, 'a larger text leaves as many columns');
      for (let time = 0; time < 10; ++time) await page.click('#font-smaller').catch(() => {});
      const smallest = await page.$eval('#font-smaller', (button) => {
        const style = getComputedStyle(button);
        const other = getComputedStyle(document.getElementById('font-larger'));
        return { disabled: button.disabled, opacity: style.opacity, cursor: style.cursor, enabled: other.opacity };
      });
      failures.equal(smallest, { disabled: true, opacity: '0.55', cursor: 'not-allowed', enabled: '1' }, 'the smallest size');
      await page.focus('#terminal textarea');
      await answer(page, 'Beta');
      failures.equal((await state(page)).screen.slice(1, 4), ["Saisie d'une voiture :", 'Marque = Beta', 'Age ='],
                     'the dialogue after the changes of size');
    }],

  ['while a program waits, the lesson pane shows the read and its callers, from the running module\'s line table',
    async (page, address, failures) => {
      const table = [
        { program: 'carsheet', answers: [], frames: [
          ['edition_statique::TVoiture::Saisie', 'vehicles/uvoiture.cpp', 'ReadShortLine(Marque)'],
          ['main', 'programs/carsheet/carsheet.cpp', 'V->Saisie()']] },
        { program: 'carkinds', answers: [], frames: [['main', 'programs/carkinds/carkinds.cpp', 'ReadIntegerLine(Code)']] },
        { program: 'carkinds', answers: ['1', 'Beta', '4', '9'], frames: [
          ['edition_statique::TUtilitaire::Saisie', 'vehicles/uvoitureutilitaire.cpp', 'ReadIntegerLine(Cubage)'],
          ['main', 'programs/carkinds/carkinds.cpp', 'VU->Saisie()']] },
        // Dispatched on the object's class: a utility vehicle's Saisie asks
        // through the car's, a car's asks itself.
        { program: 'carswitch', answers: ['1'], frames: [
          ['edition_virtuelle::TVoiture::Saisie', 'vehicles/uvoiture.cpp', 'ReadShortLine(Marque)'],
          ['edition_virtuelle::TUtilitaire::Saisie', 'vehicles/uvoitureutilitaire.cpp', 'TVoiture::Saisie()'],
          ['main', 'programs/carswitch/carswitch.cpp', 'V->Saisie()']] },
        { program: 'carswitch', answers: ['0', 'Gamma'], frames: [
          ['edition_virtuelle::TVoiture::Saisie', 'vehicles/uvoiture.cpp', 'ReadIntegerLine(Age)'],
          ['main', 'programs/carswitch/carswitch.cpp', 'V->Saisie()']] },
        { program: 'carfleet', answers: ['oui', '0'], frames: [
          ['edition_virtuelle::TVoiture::Saisie', 'vehicles/uvoiture.cpp', 'ReadShortLine(Marque)'],
          ['main', 'programs/carfleet/carfleet.cpp', 'V->Saisie()']] },
      ];
      for (const { program, answers, frames } of table) {
        await open(page, address, `?program=${program}`);
        for (const line of answers) await answer(page, line);
        await nextRead(page);
        const expected = frames.map(([name, path, text]) => `${name}, ligne ${sourceLine(path, text)} de ${path}`);
        const at = `${program} after ${escaped(answers)}`;
        failures.equal(await placeShown(page), expected, `${at}: the frames`);
        failures.expect((await highlighted(page))?.text.includes(frames[0][2]), `${at}: the read is not highlighted`);
        await page.click('#lesson-place li:last-child button');
        const last = await highlighted(page);
        failures.expect(last?.text.includes(frames[frames.length - 1][2]) && last.focused,
                        `${at}: the last caller's link shows ${escaped(last)}`);
      }
      await page.focus('#terminal textarea');
      await answer(page, 'Delta');
      failures.equal(await page.$eval('#lesson-place', (box) => box.hidden), false, 'the place at the next question');
    }],

  ['a module without its line table: no waiting place and no link is made up', async (page, address, failures) => {
    // The module served without its custom section vehicules.lines.
    await page.setBypassServiceWorker(true);
    await page.setRequestInterception(true);
    page.on('request', async (request) => {
      if (new URL(request.url()).pathname !== '/carsheet.wasm') {
        request.continue();
        return;
      }
      const bytes = readFileSync(join(options.site, 'carsheet.wasm'));
      request.respond({ status: 200, contentType: 'application/wasm', body: withoutSection(bytes, 'vehicules.lines') });
    });
    await open(page, address, '?program=carsheet');
    await answer(page, 'Alpha');
    failures.equal(await placeShown(page), null, 'the place shown while it waits');
    await answer(page, 'abc');
    await page.waitForFunction(() => window.vehicules.session().ended, Wait);
    const { screen } = await state(page);
    failures.expect(screen.includes('EInOutError: Invalid input') && !screen.join('\n').includes(' line '),
                    `the report without the table: ${escaped(screen.slice(-4))}`);
    failures.equal(await placeShown(page), null, 'the lines shown after the failure');
  }],

  ['a failure report\'s "line N of FILE" are links to the source, in the pane and in the terminal', async (page, address, failures) => {
    const table = [
      { program: 'carsheet', answers: ['Alpha', 'abc'], named: [
        ['uvoiture.cpp', 'vehicles/uvoiture.cpp', 'ReadIntegerLine(Age)'],
        ['carsheet.cpp', 'programs/carsheet/carsheet.cpp', 'V->Saisie()']] },
      { program: 'carkinds', answers: ['1', 'Beta', '4', '9', 'abc'], named: [
        ['uvoitureutilitaire.cpp', 'vehicles/uvoitureutilitaire.cpp', 'ReadIntegerLine(Cubage)'],
        ['carkinds.cpp', 'programs/carkinds/carkinds.cpp', 'VU->Saisie()']] },
      { program: 'carswitch', answers: ['1', 'Beta', 'x'], named: [
        ['uvoiture.cpp', 'vehicles/uvoiture.cpp', 'ReadIntegerLine(Age)'],
        ['uvoitureutilitaire.cpp', 'vehicles/uvoitureutilitaire.cpp', 'TVoiture::Saisie()'],
        ['carswitch.cpp', 'programs/carswitch/carswitch.cpp', 'V->Saisie()']] },
      { program: 'carfleet', answers: ['oui', 'un'], named: [
        ['carfleet.cpp', 'programs/carfleet/carfleet.cpp', 'ReadIntegerLine(Code)']] },
    ];
    for (const { program, answers, named } of table) {
      await open(page, address, `?program=${program}`);
      for (const line of answers) await answer(page, line);
      await page.waitForFunction(() => window.vehicules.session().ended && window.vehicules.drawn(), Wait);
      const expected = named.map(([file, path, text]) => {
        const line = sourceLine(path, text);
        return `line ${line} of ${file} : ligne ${line} de ${path}`;
      });
      failures.equal(await placeShown(page), expected, `${program}: the lines the report names`);
      failures.expect((await highlighted(page))?.text.includes(named[0][2]), `${program}: the failing line is not highlighted`);
      // The last one, clicked in the terminal.
      const [file, , text] = named[named.length - 1];
      const quoted = `line ${sourceLine(named[named.length - 1][1], text)} of ${file}`;
      const spot = await page.evaluate((words) => window.vehicules.find(words), quoted);
      failures.expect(spot !== null, `${program}: ${escaped(quoted)} is not on the screen`);
      if (spot === null) continue;
      const point = await page.$eval('#terminal .xterm-screen', (screen, { row, column }) => {
        const box = screen.getBoundingClientRect();
        const { rows, cols } = window.vehicules.size();
        return { x: box.left + (column + 3.5) * box.width / cols, y: box.top + (row + 0.5) * box.height / rows };
      }, spot);
      await page.mouse.move(point.x, point.y);
      await new Promise((resolve) => { setTimeout(resolve, 100); });
      await page.mouse.click(point.x, point.y);
      const shown = await highlighted(page);
      failures.expect(shown?.text.includes(text) && shown.focused, `${program}: a click on ${escaped(quoted)} shows ${escaped(shown)}`);
    }
  }],

  ['the test hook is there only when a test asks for it', async (page, address, failures) => {
    await open(page, address, '?program=carsheet');
    await nextRead(page);
    const plain = await page.browser().newPage();
    try {
      await plain.goto(`${address}?program=carsheet`);
      await plain.waitForFunction(() => document.getElementById('status').textContent.includes('attend'), Wait);
      failures.equal(await plain.evaluate(() => typeof window.vehicules), 'undefined', 'the hook of a page no test asked');
    } finally {
      await plain.close();
    }
  }],

  ['the lesson pane: what each program teaches, the sources as in the repository', async (page, address, failures) => {
    for (const program of ['carsheet', 'carkinds', 'carswitch', 'carfleet']) {
      await open(page, address, `?program=${program}`);
      const pane = await page.$eval('#lesson', (element) => ({
        title: element.querySelector('#lesson-title').textContent,
        text: element.querySelector('#lesson-text').textContent,
        whiteSpace: getComputedStyle(element.querySelector('#lesson-text p')).whiteSpace,
        files: [...element.querySelectorAll('details')].map((details) => ({
          path: details.querySelector('summary').textContent,
          text: details.querySelector('pre').textContent,
          marked: [...details.querySelectorAll('mark')].map((mark) => mark.textContent),
        })),
      }));
      failures.expect(pane.title.startsWith(program), `${program}: the lesson is ${escaped(pane.title)}`);
      failures.equal(pane.files[0]?.path, `programs/${program}/${program}.cpp`, `${program}: the first source`);
      for (const file of pane.files) {
        failures.expect(file.text === readFileSync(join(options.source, file.path), 'utf8'),
                        `${program}: ${file.path} differs from the repository's`);
      }
      const car = pane.files.find((file) => file.path === 'vehicles/uvoiture.cpp');
      failures.expect(car?.marked.some((line) => line.includes('Taxe()')), `${program}: the Taxe() call is not marked`);
      if (program === 'carkinds' || program === 'carswitch') {
        // The tax lines quoted with the programs' own bytes, as the pane shows them.
        for (const [quoted, by] of [['2.9', 'carkinds'], ['3.1', 'carswitch']]) {
          const line = nodeOutput(by, '1\nBeta\n4\n9\n2000\n\n').split('\r\n').find((text) => text.startsWith('Taxe ='));
          failures.expect(line.includes(quoted) && pane.text.includes(`« ${line} »`), `${program}: the lesson does not quote ${escaped(line)}`);
        }
        failures.equal(pane.whiteSpace, 'pre-wrap', `${program}: the lesson's blanks`);
      }
      if (program === 'carfleet') {
        failures.expect(pane.files.some((file) => file.path === 'collection/ucollecvoiture.cpp'), 'carfleet: no collection');
      }
    }
  }],
];

const chosen = Checks.filter(([name]) => options.only === undefined || new RegExp(options.only).test(name));
const { server, address } = await serve(options.site);
let chromium = await launch(options.browser);
let failed = 0;
try {
  for (const [name, check] of chosen) {
    // Each check in a browser context of its own: no cache, storage or
    // service worker left by another. The remote control has been seen to
    // lose its session when a context closed while a worker of its page was
    // starting: the next check then gets a browser of its own.
    let context;
    try {
      context = await chromium.browser.createBrowserContext();
    } catch (error) {
      console.log(`  (the browser's session was lost, ${error.message}: started again)`);
      await chromium.close().catch(() => {});
      chromium = await launch(options.browser);
      context = await chromium.browser.createBrowserContext();
    }
    const page = await testPage(context);
    await page.setViewport(Desktop);
    const failures = new Failures();
    try {
      await check(page, address, failures);
    } catch (error) {
      failures.push(`stopped: ${error.stack}`);
    }
    await context.close().catch(() => {});
    console.log(`${failures.length === 0 ? 'ok  ' : 'FAIL'} ${name}`);
    for (const failure of failures) console.log(`  ${failure}`);
    failed += failures.length === 0 ? 0 : 1;
  }
} finally {
  await chromium.close();
  server.kill();
}
console.log(`${chosen.length - failed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
