// The page around the terminal: the keys that are the page's rather than the
// program's, the status and explanation lines, the program's name in the
// address (history API), the question before a run is thrown away, and the
// lesson pane. terminal.js runs the programs and tells this module what
// happens; nothing here fails.
import { reportLinks, showLesson, showPlace, showReport, showSource } from './lessons.js';
import { linkedAnswers, saved } from './replay.js';
import * as words from './runstate.js';

export const Programs = ['carsheet', 'carkinds', 'carswitch', 'carfleet'];
// The terminal's text sizes, in CSS pixels.
export const FontSizes = { smallest: 9, usual: 15, largest: 33 };

const statusLine = document.getElementById('status');
const explanationLine = document.getElementById('explanation');
const hintLine = document.getElementById('hint');

// Tab and Shift+Tab leave the terminal as they leave any field (no answer
// needs a tab character); Ctrl+A selects the whole terminal, and Ctrl+C
// copies when text is selected (Cmd on a Mac, as its browsers do).
export function pageKeys(terminal) {
  terminal.attachCustomKeyEventHandler((event) => {
    const plain = !event.ctrlKey && !event.altKey && !event.metaKey;
    if (event.key === 'Tab' && plain) return false; // the browser moves the focus on
    const command = (event.ctrlKey || event.metaKey) && !event.altKey ? event.key.toLowerCase() : '';
    if (command === 'a') {
      if (event.type === 'keydown') terminal.selectAll();
      return false;
    }
    if (command === 'c' && terminal.hasSelection()) {
      if (event.type === 'keydown') copy(terminal.getSelection());
      return false;
    }
    return true;
  });
}

// Where the page is no secure context (plain http to another machine) there
// is no clipboard interface: the browser's copy command takes the text then.
function copy(text) {
  if (navigator.clipboard?.writeText) {
    navigator.clipboard.writeText(text).catch(() => {});
    return;
  }
  const give = (event) => {
    event.clipboardData.setData('text/plain', text);
    event.preventDefault();
  };
  document.addEventListener('copy', give, { once: true });
  document.execCommand('copy');
  document.removeEventListener('copy', give);
}

// The buttons under the terminal: copy all it shows, or download it as a
// text file (text() gives it, program() names the file), or copy a link
// that replays the answers typed (link() gives it); on a touch screen,
// Enter and the end of input as buttons (send(data) types them), and
// instructions that speak of no key a phone lacks.
export function tools({ text, program, link, send, fontSize }) {
  const note = document.getElementById('tools-note');
  for (const [id, step] of [['font-smaller', -2], ['font-larger', 2]]) {
    document.getElementById(id).addEventListener('click', () => {
      const size = fontSize(step);
      document.getElementById('font-smaller').disabled = size <= FontSizes.smallest;
      document.getElementById('font-larger').disabled = size >= FontSizes.largest;
      note.textContent = `Texte du terminal : ${size} pixels.`;
    });
  }
  document.getElementById('copy-link').addEventListener('click', () => {
    const address = link();
    if (address === null) return;
    copy(address);
    note.textContent = 'Le lien est copié : il ouvre ce programme et y tape les mêmes réponses.';
  });
  document.getElementById('copy-all').addEventListener('click', () => {
    copy(text());
    note.textContent = 'Le texte du terminal est copié.';
  });
  document.getElementById('download').addEventListener('click', () => {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text()], { type: 'text/plain;charset=utf-8' }));
    link.download = `${program() ?? 'vehicules'}.txt`;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    note.textContent = `La transcription est téléchargée (${link.download}).`;
  });
  if (matchMedia('(pointer: coarse)').matches) {
    document.getElementById('instructions').hidden = true;
    document.getElementById('touch-instructions').hidden = false;
    document.getElementById('touch-keys').hidden = false;
  }
  document.getElementById('key-enter').addEventListener('click', () => send('\r'));
  document.getElementById('key-end').addEventListener('click', () => send('\x04'));
}

// A run of `program` starts: its name, its lesson, a clean status.
export function started(program) {
  explanationLine.textContent = '';
  hintLine.textContent = '';
  document.getElementById('tools-note').textContent = '';
  document.getElementById('offer').hidden = true;
  document.getElementById('run-title').textContent = `Le programme ${program}`;
  showLesson(lessonPane, program);
  for (const button of document.querySelectorAll('#programs button')) {
    button.setAttribute('aria-pressed', String(button.dataset.program === program));
  }
}

const lessonPane = document.getElementById('lesson');

// The status while the run goes on (runstate.js says it), and where the
// program waits (worker.js's place, or [] while it does not).
export function running(text, place) {
  statusLine.textContent = text;
  showPlace(lessonPane, place);
}

// The report's "line N of FILE" in a row of the terminal's text: [{ start,
// end, open() }], open() showing the line in the lesson pane.
export function sourceLinks(text) {
  return reportLinks(lessonPane, text).map(({ start, end, path, line }) => ({
    start, end, open: () => showSource(lessonPane, path, line, true),
  }));
}

// The run has ended with `text` as its status; with an exit status, the
// French line on what it means, from the report on standard error.
export function ended(text, status = null, report = '') {
  statusLine.textContent = text;
  if (status !== 0 && report !== '') showReport(lessonPane, report); else showPlace(lessonPane, []);
  if (status !== null) {
    explanationLine.textContent = words.explanation(status, report);
    explanationLine.classList.toggle('failed', status !== 0);
  }
}

// Typing after the end: how to start again.
export function typedAfterEnd(program) {
  hintLine.textContent = words.afterEndHint(program);
}

function unknownProgram(name) {
  statusLine.textContent = `Programme inconnu : « ${name} »`;
  hintLine.textContent = `Choisissez l’un des quatre programmes ci-dessus : ${Programs.join(', ')}.`;
}

// Asks before a run in progress (`current`, or null) is thrown away;
// resolves to whether to go on.
function mayLeave(current, program) {
  if (current === null) return Promise.resolve(true);
  const dialog = document.getElementById('confirm');
  dialog.querySelector('#confirm-text').textContent = `${current} n’a pas fini. Le lancer à nouveau, `
    + `ou lancer ${program}, efface ce qu’il a écrit et ce que vous avez tapé.`;
  dialog.querySelector('#confirm-switch').textContent = program === current
    ? `Recommencer ${program}` : `Abandonner et lancer ${program}`;
  dialog.returnValue = '';
  dialog.showModal();
  return new Promise((resolve) => {
    dialog.addEventListener('close', () => resolve(dialog.returnValue === 'switch'), { once: true });
  });
}

function programAsked() {
  return new URLSearchParams(location.search).get('program');
}

// The program buttons, the address and the history: start(program) begins
// a run; current() names the program whose run goes on, or null.
export function navigation(start, current) {
  for (const button of document.querySelectorAll('#programs button')) {
    button.addEventListener('click', async () => {
      const program = button.dataset.program;
      if (!(await mayLeave(current(), program))) return;
      history.pushState(null, '', `?program=${program}`);
      start(program);
    });
  }
  window.addEventListener('popstate', async () => {
    const asked = programAsked() ?? Programs[0];
    const now = current();
    if (!Programs.includes(asked)) {
      unknownProgram(asked);
    } else if (await mayLeave(now, asked)) {
      start(asked);
    } else {
      history.pushState(null, '', `?program=${now}`);
    }
  });
  const asked = programAsked();
  const answers = linkedAnswers();
  if (asked === null) {
    history.replaceState(null, '', `?program=${Programs[0]}`);
    start(Programs[0]);
  } else if (!Programs.includes(asked)) {
    unknownProgram(asked);
  } else if (answers !== null) {
    // A link's answers are replayed once: a reload offers them back instead.
    history.replaceState(null, '', `?program=${asked}`);
    start(asked, answers);
  } else {
    const kept = saved(asked);
    start(asked);
    if (kept !== null) offerBack(kept, () => start(asked, kept));
  }
}

// After a reload: the answers typed before it, offered back.
function offerBack(text, replay) {
  const offer = document.getElementById('offer');
  const lines = text.split(/[\n\x04]/).length - (/[\n\x04]$/.test(text) ? 1 : 0);
  offer.querySelector('span').textContent = lines === 1
    ? 'Une réponse avait été tapée avant le rechargement de la page. '
    : `${lines} réponses avaient été tapées avant le rechargement de la page. `;
  offer.querySelector('button').onclick = replay;
  offer.hidden = false;
}
