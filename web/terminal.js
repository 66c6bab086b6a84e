// The page's terminal: runs the chosen program in a worker (worker.js) and is
// its console. It shows what the program writes, and edits the line being
// typed as a terminal does (echo, backspace; Enter hands the line over, Ctrl-D
// hands over what is typed without a line end, or the end of input on an empty
// line; Ctrl-C ends the program).
//
// A run never waits inside the worker (worker.js says why): the page keeps
// every byte handed over, and each time the program has read all of it and
// asks for more, the next hand-over starts it again in a fresh worker over
// the whole input, which leaves out the output already shown. What the
// program writes is drawn once per frame.
import { Terminal } from './xterm/xterm.mjs';

const Programs = ['carsheet', 'carkinds', 'carswitch', 'carfleet'];
// Lines kept above the screen: room for carfleet's listing of 10,000
// vehicles (6.5 lines a vehicle). A line costs the terminal a cell array of
// its whole width however short it is, so the room is not much larger.
const Scrollback = 70000;
// Bytes of each stream the page keeps of a run (the browser test reads them):
// a long run is counted, not kept whole.
const RecordSize = 1 << 20;

const terminal = new Terminal({ cols: 100, rows: 30, scrollback: Scrollback, fontSize: 15 });
terminal.open(document.getElementById('terminal'));
const statusLine = document.getElementById('status');
const encoder = new TextEncoder();

// The modules' bytes, fetched once per program; each run compiles its own.
const binaries = new Map();
function binary(program) {
  if (!binaries.has(program)) {
    binaries.set(program, fetch(`${program}.wasm`).then((response) => {
      if (!response.ok) throw new Error(`${program}.wasm : ${response.status}`);
      return response.arrayBuffer();
    }));
  }
  return binaries.get(program);
}

// The run in progress, also read by the browser test.
let session = null;

// What the program writes, drawn at the next frame in one write; `writes`
// counts the writes the terminal has not finished yet.
const drawing = { chunks: [], frame: 0, writes: 0 };

function draw() {
  if (drawing.frame !== 0) {
    cancelAnimationFrame(drawing.frame);
    drawing.frame = 0;
  }
  if (drawing.chunks.length === 0) return;
  const chunks = drawing.chunks;
  drawing.chunks = [];
  const bytes = chunks.length === 1 && typeof chunks[0] !== 'string' ? chunks[0] : concatenated(chunks);
  ++drawing.writes;
  terminal.write(bytes, () => { --drawing.writes; });
}

// Program output as bytes, echo as text; a run of echoed characters is
// encoded once, when drawn.
function show(chunk) {
  const last = drawing.chunks.length - 1;
  if (typeof chunk === 'string' && typeof drawing.chunks[last] === 'string') {
    drawing.chunks[last] += chunk;
    return;
  }
  drawing.chunks.push(chunk);
  if (drawing.frame === 0) drawing.frame = requestAnimationFrame(draw);
}

function concatenated(pieces) {
  const chunks = pieces.map((piece) => (typeof piece === 'string' ? encoder.encode(piece) : piece));
  const bytes = new Uint8Array(chunks.reduce((sum, chunk) => sum + chunk.length, 0));
  let at = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, at);
    at += chunk.length;
  }
  return bytes;
}

// The echo of what is typed, drawn after what the program wrote before it.
function echo(text) {
  show(text);
}

// A stream of the run: its count of bytes, and its first RecordSize bytes.
function stream() {
  return { count: 0, record: new Uint8Array(0) };
}

function recorded(into, bytes) {
  if (into.count < RecordSize) {
    const kept = Math.min(bytes.length, RecordSize - into.count);
    const record = new Uint8Array(into.count + kept);
    record.set(into.record);
    record.set(bytes.subarray(0, kept), into.count);
    into.record = record;
  }
  into.count += bytes.length;
}

// The input handed over, kept for the runs to come: its bytes, and the
// offsets at which an end of input was given.
function appendInput(bytes) {
  const input = session.input;
  if (bytes.length === 0) {
    input.ends.push(input.length);
    return;
  }
  if (input.length + bytes.length > input.bytes.length) {
    const grown = new Uint8Array(Math.max(2 * input.bytes.length, input.length + bytes.length));
    grown.set(input.bytes.subarray(0, input.length));
    input.bytes = grown;
  }
  input.bytes.set(bytes, input.length);
  input.length += bytes.length;
}

// Takes the lines typed into the input (an empty one is the end of input);
// once the program has read all its run was given, and more has come since,
// runs it again over the whole input.
function handOver() {
  if (session === null || session.ended) return;
  for (const bytes of session.queue) appendInput(bytes);
  session.queue = [];
  const { input, given } = session;
  if (session.waiting && (input.length > given.length || input.ends.length > given.ends)) run();
}

function run() {
  const input = session.input;
  session.given = { length: input.length, ends: input.ends.length };
  session.waiting = false;
  session.worker?.terminate();
  const worker = new Worker('worker.js');
  session.worker = worker;
  worker.onmessage = (message) => received(worker, message.data);
  worker.onerror = (error) => {
    if (worker === session.worker) finish(`Le programme n'a pas pu démarrer : ${error.message}`);
  };
  const current = session;
  const runs = ++current.runs;
  binary(current.program).then((bytes) => {
    if (session !== current || current.runs !== runs || current.ended) return;
    worker.postMessage({
      program: current.program,
      binary: bytes.slice(0),
      input: input.bytes.slice(0, input.length),
      ends: input.ends.slice(),
      shown: { out: current.out.count, err: current.err.count },
    });
  }, (error) => {
    if (session === current) finish(`Le programme n'a pas pu démarrer : ${error.message}`);
  });
}

function finish(text) {
  draw();
  session.ended = true;
  session.worker?.terminate();
  statusLine.textContent = text;
}

function received(worker, event) {
  if (worker !== session.worker || session.ended) return;
  switch (event.type) {
  case 'out':
  case 'err':
    recorded(session[event.type], event.bytes);
    show(event.bytes);
    break;
  case 'wait':
    // The prompt is drawn before the answer's echo.
    draw();
    session.waiting = true;
    handOver();
    if (session.waiting) session.worker = null;
    worker.terminate();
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
      echo('\r\n');
      session.queue.push(encoder.encode(session.line + '\n'));
      session.line = '';
      break;
    case '\x7f':
    case '\b':
      if (session.line.length > 0) {
        session.line = Array.from(session.line).slice(0, -1).join('');
        echo('\b \b');
      }
      break;
    case '\x04':
      session.queue.push(encoder.encode(session.line));
      session.line = '';
      break;
    case '\x03':
      echo('^C\r\n');
      finish('Programme interrompu');
      return;
    case '\x1a':
      session.line += character;
      echo('^Z');
      break;
    default:
      if (character >= ' ' || character === '\t') {
        session.line += character;
        echo(character);
      }
    }
  }
  handOver();
}

function start(program) {
  if (session !== null && !session.ended) {
    session.ended = true;
    session.worker?.terminate();
  }
  drawing.chunks = [];
  session = {
    program,
    worker: null,
    runs: 0,
    input: { bytes: new Uint8Array(4096), length: 0, ends: [] },
    given: null, // how much of it the run in progress was given
    line: '',
    queue: [],
    waiting: false,
    ended: false,
    status: null,
    out: stream(),
    err: stream(),
  };
  terminal.reset();
  run();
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

// Whether everything the program has written so far is on the screen.
function drawn() {
  return drawing.chunks.length === 0 && drawing.writes === 0;
}

window.vehicules = { start, screenText, drawn, session: () => session };

terminal.onData(typed);
for (const button of document.querySelectorAll('#programs button')) {
  button.addEventListener('click', () => start(button.dataset.program));
}
const asked = new URLSearchParams(location.search).get('program');
start(Programs.includes(asked) ? asked : Programs[0]);
