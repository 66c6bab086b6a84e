// The page's terminal: runs the chosen program in a worker (worker.js) and is
// its console. It shows what the program writes; the line being typed is
// edited as a terminal does (lineeditor.js) and handed over a line at a time.
// It tells the page around it (page.js) how the run goes, and keeps a
// transcript of the screen for screen readers (transcript.js).
//
// A run never waits inside the worker (worker.js says why): the page keeps
// every byte handed over, and each time the program has read all of it and
// asks for more, the next hand-over starts it again in a fresh worker over
// the whole input, which leaves out the output already shown. Every file a
// run needs is fetched once (loader.js), so no run needs the network after
// the first; the run's state is runstate.js's machine, and the status line
// follows it. What the program writes, and the echo of what is typed, is
// drawn once per frame.
import { FitAddon } from './xterm/addon-fit.mjs';
import { Unicode11Addon } from './xterm/addon-unicode11.mjs';
import { Terminal } from './xterm/xterm.mjs';
import { LineEditor, isKey } from './lineeditor.js';
import * as page from './page.js';
import { isReady, keepAll, programFiles, startFailure } from './loader.js';
import { keepOffline, offlineState } from './offline.js';
import { InterruptedText, RunState, endedText, statusText } from './runstate.js';
import { answersText, keysOf, linkTo, pieces, save } from './replay.js';
import { allLines } from './rows.js';
import { Transcript } from './transcript.js';

// Lines kept above the screen: room for carfleet's listing of 10,000
// vehicles (6.5 lines a vehicle). A line costs the terminal a cell array of
// its whole width however short it is, so the room is not much larger.
const Scrollback = 70000;
// Bytes of each stream the page keeps of a run (the browser test reads them):
// a long run is counted, not kept whole.
const RecordSize = 1 << 20;
// The report on standard error stands out from the dialogue.
const ReportColour = '\x1b[91m';
const PlainColour = '\x1b[0m';

Terminal.strings.promptLabel = 'Réponses au programme : tapez, puis Entrée (Tab pour sortir du terminal)';
Terminal.strings.tooMuchOutput = 'Trop de lignes à lire : voir la transcription du terminal';
const terminal = new Terminal({ scrollback: Scrollback, fontSize: page.FontSizes.usual, allowProposedApi: true });
const fit = new FitAddon();
terminal.loadAddon(fit);
terminal.loadAddon(new Unicode11Addon()); // emoji two cells wide, as fonts draw them
terminal.unicode.activeVersion = '11';
const box = document.getElementById('terminal');
terminal.open(box);
fit.fit();
new ResizeObserver(() => fit.fit()).observe(box);

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// The run in progress, also read by the browser test: its state
// (runstate.js), the input kept for its runs, the output shown.
let session = null;

const editor = new LineEditor(terminal, {
  line(text, ending) {
    session.queue.push(text + ending);
    transcript.schedule();
  },
  interrupt() {
    finish(InterruptedText);
  },
});
terminal.onResize(() => editor.resized());
const transcript = new Transcript(terminal, document.getElementById('transcript'),
                                  () => session !== null && !session.ended && session.waiting);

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
  editor.write(bytes, () => { --drawing.writes; });
}

// Program output as bytes, colour changes as text; a run of text is encoded
// once, when drawn.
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

// A stream of the run: its count of bytes, and its first RecordSize bytes
// (a view of room that doubles as it fills).
function stream() {
  return { count: 0, record: new Uint8Array(0) };
}

function recorded(into, bytes) {
  if (into.count < RecordSize) {
    const kept = Math.min(bytes.length, RecordSize - into.count);
    const length = into.count + kept;
    let room = into.record.buffer;
    if (length > room.byteLength) {
      const grown = new Uint8Array(Math.min(RecordSize, Math.max(2 * room.byteLength, length)));
      grown.set(into.record);
      room = grown.buffer;
    }
    into.record = new Uint8Array(room, 0, length);
    into.record.set(bytes.subarray(0, kept), into.count);
  }
  into.count += bytes.length;
}

// The input handed over, kept for the runs to come: its bytes, and the
// offsets at which an end of input was given. `text` is what was handed
// over, one line or more ('' for an end of input), encoded straight into the
// bytes.
function appendInput(text) {
  const input = session.input;
  if (text === '') {
    input.ends.push(input.length);
    return;
  }
  const most = input.length + 3 * text.length; // UTF-8 takes at most 3 bytes a UTF-16 unit
  if (most > input.bytes.length) {
    const grown = new Uint8Array(Math.max(2 * input.bytes.length, most));
    grown.set(input.bytes.subarray(0, input.length));
    input.bytes = grown;
  }
  input.length += encoder.encodeInto(text, input.bytes.subarray(input.length)).written;
}

// Takes the lines typed into the input (an empty one is the end of input);
// once the program has read all its run was given (or its run could not
// start), and more has come since, runs it again over the whole input.
function handOver() {
  if (session === null || session.ended) return;
  if (session.queue.length > 0) {
    // The lines between two ends of input are encoded in one piece: a
    // paste's thousands of lines make one encoding, not one each.
    let text = '';
    for (const line of session.queue) {
      if (line !== '') {
        text += line;
        continue;
      }
      if (text !== '') appendInput(text);
      appendInput('');
      text = '';
    }
    if (text !== '') appendInput(text);
    session.queue = [];
    save(session.program, answersText(session.input));
  }
  const { input, given } = session;
  if (!session.active && (input.length > given.length || input.ends.length > given.ends)) run();
}

// Once the first run has started: every program's files, then the whole
// page for use with no server.
let keeping = null;

function run() {
  const current = session;
  const input = current.input;
  current.given = { length: input.length, ends: input.ends.length };
  current.active = true;
  current.worker?.terminate();
  current.worker = null;
  const runs = ++current.runs;
  current.state.move(isReady(current.program) ? 'running' : 'loading');
  programFiles(current.program).then((files) => {
    if (session !== current || current.runs !== runs || current.ended) return;
    const worker = current.spare ?? new Worker(files.worker);
    current.spare = null;
    current.files = files;
    current.worker = worker;
    worker.onmessage = (message) => received(worker, message.data);
    worker.onerror = (error) => {
      error.preventDefault();
      if (worker === current.worker && !current.ended) unstartable(current, startFailure(error));
    };
    worker.postMessage({
      glue: files.glue,
      binary: files.binary,
      module: files.module,
      input: input.bytes.slice(0, input.length),
      ends: input.ends.slice(),
      shown: { out: current.out.count, err: current.err.count },
    });
    current.state.move('running');
    keeping ??= keepAll(page.Programs).then(keepOffline);
  }, (error) => {
    if (session === current && current.runs === runs && !current.ended) unstartable(current, startFailure(error));
  });
}

// The run could not start: what was typed stays, for the next try.
function unstartable(current, reason) {
  current.active = false;
  current.worker?.terminate();
  current.worker = null;
  current.reason = reason;
  current.state.move('unstartable');
}

// The status line from the run's state.
function showState(current) {
  if (current !== session || current.ended) return;
  page.running(statusText(current.program, current.state.name, current.finalWait, current.reason),
               current.waiting ? current.place : []);
  transcript.schedule();
  cursorInView(); // the status above the terminal may have changed its height
}

// The run's workers stopped: the one running, and the one started ahead.
function stopWorkers(current) {
  current.worker?.terminate();
  current.spare?.terminate();
  current.spare = null;
}

function finish(text, status = null) {
  draw();
  session.active = false;
  stopWorkers(session);
  session.state.move('ended');
  page.ended(text, status, decoder.decode(session.err.record));
  transcript.schedule();
}

function received(worker, event) {
  if (worker !== session.worker || session.ended) return;
  switch (event.type) {
  case 'out':
    recorded(session.out, event.bytes);
    show(event.bytes);
    break;
  case 'err':
    recorded(session.err, event.bytes);
    show(ReportColour);
    show(event.bytes);
    show(PlainColour);
    break;
  case 'wait':
    // The prompt is drawn before the answer's echo; what was typed while
    // the program ran starts it again at once.
    draw();
    session.active = false;
    session.worker = null;
    session.place = event.place ?? [];
    session.finalWait = event.final === true;
    worker.terminate();
    handOver();
    if (!session.active) {
      session.state.move('waiting');
      // The next run's worker, started while the user types.
      session.spare ??= new Worker(session.files.worker);
      replayNext();
    }
    break;
  case 'exit':
    session.status = event.status;
    finish(endedText(event.status), event.status);
    break;
  case 'abort':
    finish(`Le programme n'a pas pu aller au bout : ${event.reason}`);
    break;
  }
}

// What is typed or pasted: the echo after what the program wrote before it,
// then the lines it ends handed over together.
function typed(data) {
  if (session === null) return;
  if (session.ended) {
    if (!isKey(data)) page.typedAfterEnd(session.program);
    return;
  }
  draw();
  editor.typed(data);
  handOver();
}

// A run replaying answers (from a link, or kept before a reload) types the
// next one each time the program asks, as its user would.
function replayNext() {
  const current = session;
  if (current.replay.length === 0) return;
  setTimeout(() => {
    if (session === current && current.waiting) typed(keysOf(current.replay.shift()));
  }, 0);
}

// Whether anything was typed into the run going on (leaving it loses it).
function typedSomething() {
  return session !== null && !session.ended
    && (session.input.length > 0 || session.input.ends.length > 0 || session.queue.length > 0 || editor.line !== '');
}

// Starts `program`, then types `replay` (answers as replay.js gives them)
// into it, if given.
function start(program, replay = null) {
  if (session !== null && !session.ended) {
    stopWorkers(session);
    session.state.move('ended');
  }
  drawing.chunks = [];
  drawing.writes = 0;
  const current = {
    program,
    worker: null,
    active: false, // a run is on its way or computing
    runs: 0,
    input: { bytes: new Uint8Array(4096), length: 0, ends: [] },
    given: null, // how much of it the run in progress was given
    queue: [],
    reason: '', // why the last run could not start
    place: [], // where the program waits (worker.js)
    finalWait: false, // the wait is the closing one, for Enter
    files: null, // what its runs start with (loader.js)
    spare: null, // a worker started ahead for the next run
    replay: replay === null ? [] : pieces(replay), // answers still to type
    status: null,
    out: stream(),
    err: stream(),
    get waiting() {
      return this.state.name === 'waiting';
    },
    get ended() {
      return this.state.name === 'ended';
    },
  };
  current.state = new RunState(() => showState(current));
  session = current;
  terminal.reset();
  editor.reset();
  transcript.clear();
  run();
  terminal.focus();
  page.started(program);
  showState(current);
}

// Whether everything the program has written so far is on the screen.
function drawn() {
  return drawing.chunks.length === 0 && drawing.writes === 0;
}

// The tests' view of the page, there only when a test asks for it before
// the page loads.
const hook = {
  start, screenText: () => allLines(terminal.buffer.active), drawn, session: () => session, size: () => ({ cols: terminal.cols, rows: terminal.rows }),
  offline: offlineState, loaded: () => page.Programs.every(isReady), writes: () => editor.writes,
  // Each piece as the terminal reports a key or a paste, all in one task:
  // faster than the terminal draws.
  input: (pieces) => pieces.forEach((data) => terminal.input(data)),
  // Where `text` is on the screen: { row, column } of the screen, or null.
  find: (text) => {
    const buffer = terminal.buffer.active;
    for (let row = 0; row < terminal.rows; ++row) {
      const column = buffer.getLine(buffer.viewportY + row)?.translateToString(true).indexOf(text) ?? -1;
      if (column >= 0) return { row, column };
    }
    return null;
  },
  viewport: () => {
    const { viewportY, baseY, cursorY } = terminal.buffer.active;
    return { viewportY, baseY, cursorY };
  },
};
if (window.vehiculesTestHook === true) window.vehicules = hook;

// A swipe on the terminal scrolls its lines (they are drawn, the browser
// does not scroll them); at either end of them, the page scrolls instead.
let touchY = null;
box.addEventListener('touchstart', (event) => {
  touchY = event.touches.length === 1 ? event.touches[0].clientY : null;
}, { passive: true });
box.addEventListener('touchmove', (event) => {
  if (touchY === null || event.touches.length !== 1) return;
  const cell = box.querySelector('.xterm-screen').getBoundingClientRect().height / terminal.rows;
  const rows = Math.trunc((touchY - event.touches[0].clientY) / cell);
  if (rows === 0) {
    event.preventDefault();
    return;
  }
  const before = terminal.buffer.active.viewportY;
  terminal.scrollLines(rows);
  touchY -= rows * cell;
  if (terminal.buffer.active.viewportY !== before) event.preventDefault();
}, { passive: false });
box.addEventListener('touchend', () => { touchY = null; });

// The row being answered kept in the window's sight (zoomed in, or with a
// phone's keyboard taking half the screen), once drawn.
let cursorChecked = false;
function cursorInView() {
  if (cursorChecked) return;
  cursorChecked = true;
  requestAnimationFrame(() => {
    cursorChecked = false;
    const buffer = terminal.buffer.active;
    if (!box.contains(document.activeElement) || buffer.viewportY !== buffer.baseY) return;
    const screen = box.querySelector('.xterm-screen').getBoundingClientRect();
    const cell = screen.height / terminal.rows;
    const top = screen.top + buffer.cursorY * cell;
    const view = window.visualViewport ?? { offsetTop: 0, height: window.innerHeight };
    if (top < view.offsetTop) window.scrollBy(0, top - view.offsetTop);
    else if (top + cell > view.offsetTop + view.height) window.scrollBy(0, top + cell - view.offsetTop - view.height);
  });
}

function screenText() {
  const lines = allLines(terminal.buffer.active);
  return lines.length === 0 ? '' : `${lines.join('\n')}\n`;
}

// The failure report's "line N of FILE" are links to the source.
terminal.registerLinkProvider({
  provideLinks(y, callback) {
    const text = terminal.buffer.active.getLine(y - 1)?.translateToString(true) ?? '';
    const links = page.sourceLinks(text).map(({ start, end, open }) => ({
      range: { start: { x: start + 1, y }, end: { x: end, y } },
      text: text.slice(start, end),
      activate: open,
    }));
    callback(links.length > 0 ? links : undefined);
  },
});

terminal.onData(typed);
terminal.onCursorMove(cursorInView);
page.pageKeys(terminal);
page.tools({
  text: screenText,
  program: () => session?.program ?? null,
  link: () => (session === null ? null : linkTo(session.program, answersText(session.input))),
  // The terminal's text made larger or smaller by `step` pixels; the rows
  // are laid out again (the line editor writes a half typed line anew).
  fontSize: (step) => {
    const { smallest, largest } = page.FontSizes;
    terminal.options.fontSize = Math.min(largest, Math.max(smallest, terminal.options.fontSize + step));
    fit.fit();
    return terminal.options.fontSize;
  },
  send: (data) => {
    terminal.focus();
    typed(data);
  },
});
page.navigation(start, () => (typedSomething() ? session.program : null));
window.addEventListener('beforeunload', (event) => {
  if (!typedSomething()) return;
  event.preventDefault();
  event.returnValue = '';
});
