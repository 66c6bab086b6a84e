// The page's terminal: runs the chosen program in a worker (worker.js) and is
// its console. It shows what the program writes, and edits the line being
// typed as a terminal does (echo, backspace; Enter hands the line over, Ctrl-D
// hands over what is typed without a line end, or the end of input on an empty
// line; Ctrl-C ends the program). The program's blocking read waits on a
// shared buffer until a line is handed over (platform_wasm.js).
//
// Without cross-origin isolation (the two headers of README.md) the browser
// offers no SharedArrayBuffer: the page then says so and starts nothing.
import { Terminal } from './xterm/xterm.mjs';

const Programs = ['carsheet', 'carkinds', 'carswitch', 'carfleet'];
// Bytes handed over at once; a longer line goes over in several reads.
const HandOverSize = 65536;

const terminal = new Terminal({ cols: 100, rows: 30, scrollback: 100000, fontSize: 15 });
terminal.open(document.getElementById('terminal'));
const statusLine = document.getElementById('status');
const encoder = new TextEncoder();

// The run in progress, also read by the browser test.
let session = null;

function handOver() {
  if (!session.waiting || session.queue.length === 0) return;
  const line = session.queue[0];
  const count = Math.min(line.length, HandOverSize);
  session.data.set(line.subarray(0, count));
  if (count === line.length) session.queue.shift(); else session.queue[0] = line.subarray(count);
  session.waiting = false;
  Atomics.store(session.control, 1, count);
  Atomics.store(session.control, 0, 1);
  Atomics.notify(session.control, 0);
}

function finish(text) {
  session.ended = true;
  session.worker.terminate();
  statusLine.textContent = text;
}

function received(message) {
  const event = message.data;
  switch (event.type) {
  case 'read':
    session.waiting = true;
    handOver();
    break;
  case 'out':
  case 'err':
    session[event.type].push(...event.bytes);
    terminal.write(event.bytes);
    break;
  case 'exit':
    session.status = event.status;
    finish(`Programme terminé : statut ${event.status}`);
    break;
  case 'abort':
    finish(`Le programme n'a pas pu aller au bout : ${event.reason}`);
    break;
  }
}

function typed(data) {
  if (session === null || session.ended || data.startsWith('\x1b')) return; // keys that move, not text
  for (const character of data) {
    switch (character) {
    case '\r':
    case '\n':
      terminal.write('\r\n');
      session.queue.push(encoder.encode(session.line + '\n'));
      session.line = '';
      break;
    case '\x7f':
    case '\b':
      if (session.line.length > 0) {
        session.line = Array.from(session.line).slice(0, -1).join('');
        terminal.write('\b \b');
      }
      break;
    case '\x04':
      session.queue.push(encoder.encode(session.line));
      session.line = '';
      break;
    case '\x03':
      terminal.write('^C\r\n');
      finish('Programme interrompu');
      return;
    case '\x1a':
      session.line += character;
      terminal.write('^Z');
      break;
    default:
      if (character >= ' ' || character === '\t') {
        session.line += character;
        terminal.write(character);
      }
    }
  }
  handOver();
}

function start(program) {
  if (session !== null && !session.ended) session.worker.terminate();
  const control = new SharedArrayBuffer(8);
  const data = new SharedArrayBuffer(HandOverSize);
  session = {
    program,
    worker: new Worker('worker.js'),
    control: new Int32Array(control),
    data: new Uint8Array(data),
    line: '',
    queue: [],
    waiting: false,
    ended: false,
    status: null,
    out: [],
    err: [],
  };
  session.worker.onmessage = received;
  session.worker.onerror = (error) => finish(`Le programme n'a pas pu démarrer : ${error.message}`);
  session.worker.postMessage({ program, control, data });
  terminal.reset();
  terminal.focus();
  statusLine.textContent = `${program} en cours`;
  for (const button of document.querySelectorAll('#programs button')) {
    button.setAttribute('aria-pressed', String(button.dataset.program === program));
  }
}

// The terminal's text, one entry per line as written (wrapped rows joined),
// without trailing blanks or trailing empty lines.
function screenText() {
  const buffer = terminal.buffer.active;
  const lines = [];
  for (let row = 0; row < buffer.length; ++row) {
    const line = buffer.getLine(row);
    const text = line.translateToString(true);
    if (line.isWrapped && lines.length > 0) lines[lines.length - 1] += text; else lines.push(text);
  }
  while (lines.length > 0 && lines[lines.length - 1] === '') lines.pop();
  return lines.map((line) => line.trimEnd());
}

window.vehicules = { start, screenText, session: () => session };

if (!window.crossOriginIsolated || typeof SharedArrayBuffer === 'undefined') {
  const problem = document.getElementById('problem');
  problem.textContent = "Les programmes ne peuvent pas démarrer : cette page n'est pas isolée des autres origines, "
    + "et le navigateur n'offre alors pas SharedArrayBuffer. Elle doit être servie avec les en-têtes "
    + '« Cross-Origin-Opener-Policy: same-origin » et « Cross-Origin-Embedder-Policy: require-corp ».';
  problem.hidden = false;
  for (const button of document.querySelectorAll('#programs button')) button.disabled = true;
} else {
  terminal.onData(typed);
  for (const button of document.querySelectorAll('#programs button')) {
    button.addEventListener('click', () => start(button.dataset.program));
  }
  const asked = new URLSearchParams(location.search).get('program');
  start(Programs.includes(asked) ? asked : Programs[0]);
}
