// The lesson pane: for each program, what it teaches, and the source of its
// main routine and of the classes it uses, as the build copied them from the
// repository (sources.js, made by assemble_sources.mjs). It points at the
// running code: where the program waits for a line (the routines and lines
// the running module's line table gives, see worker.js), and the lines a
// failure report names, each a link to its line in the source. A file the
// build did not copy is left out of the pane; nothing here fails.
import sources from './sources.js';

// The line of each file that a lesson points at.
const Marks = {
  'vehicles/uvoiture.cpp': /WriteLineItems\(Taxe\(\)\)/,
  'vehicles/edition.h': /define VEHICULES_DISPATCHED/,
};

const Vehicle = ['vehicles/uvoiture.h', 'vehicles/uvoiture.cpp'];
const Utility = ['vehicles/uvoitureutilitaire.h', 'vehicles/uvoitureutilitaire.cpp'];
const Edition = ['vehicles/edition.h'];

// The tax lines are quoted as the programs write them (two blanks after
// the sign); the pane keeps blanks as they are.
const TaxLesson = 'Avec les mêmes réponses, 1, Beta, 4, 9 et 2000 (un utilitaire de 4 ans, 9 chevaux, '
  + '2000 de cubage), carkinds écrit « Taxe =  2.9000000000000000E+002 » : 290 = 4 × 5 + 9 × 30, la taxe '
  + 'de la voiture, car l’appel Taxe() dans l’affichage de la voiture est lié une fois pour toutes. '
  + 'carswitch écrit « Taxe =  3.1000000000000000E+002 » : 310 = 290 + 2000 × 0,01, la taxe de '
  + 'l’utilitaire, car le même appel y est choisi selon la classe de l’objet.';

export const Lessons = {
  carsheet: {
    title: 'carsheet : une classe',
    text: ['Une classe, TVoiture, avec ses champs privés (Marque, Age, CV) et trois opérations : Saisie '
      + 'les demande à la console, Affichage les écrit, Taxe calcule 5 par année d’âge plus 30 par cheval '
      + 'fiscal. Le programme principal crée une voiture, la remplit, l’affiche, la libère, puis attend '
      + 'une dernière Entrée.'],
    files: ['programs/carsheet/carsheet.cpp', ...Vehicle, ...Edition],
  },
  carkinds: {
    title: 'carkinds : l’héritage, liaison statique',
    text: ['TUtilitaire dérive de TVoiture et lui ajoute un Cubage ; sa Saisie et son Affichage appellent '
      + 'd’abord ceux de la voiture. Ici chaque appel est lié au type déclaré de la variable (édition '
      + 'statique) : une variable par sorte de véhicule.', TaxLesson],
    files: ['programs/carkinds/carkinds.cpp', ...Utility, ...Vehicle, ...Edition],
  },
  carswitch: {
    title: 'carswitch : le polymorphisme, liaison dynamique',
    text: ['Une seule variable, déclarée TVoiture, tient une voiture ou un utilitaire. Saisie, Affichage '
      + 'et Taxe sont virtuelles (édition virtuelle) : chaque appel est choisi selon la classe de '
      + 'l’objet, pas selon le type de la variable.', TaxLesson],
    files: ['programs/carswitch/carswitch.cpp', ...Utility, ...Vehicle, ...Edition],
  },
  carfleet: {
    title: 'carfleet : une collection qui possède ses véhicules',
    text: ['TCollecVoitures garde voitures et utilitaires dans l’ordre de saisie, les affiche et additionne '
      + 'leurs taxes, chacun par ses propres opérations (appels virtuels). La libérer libère chaque '
      + 'véhicule. Répondez STOP à la première question pour finir la saisie et voir le parc.'],
    files: ['programs/carfleet/carfleet.cpp', 'collection/ucollecvoiture.h', 'collection/ucollecvoiture.cpp',
      ...Utility, ...Vehicle, ...Edition],
  },
};

function sourceView(path, open) {
  const details = document.createElement('details');
  details.open = open;
  const summary = document.createElement('summary');
  summary.textContent = path;
  const pre = document.createElement('pre');
  // A long line scrolls inside the box; the box takes focus so a keyboard
  // can scroll it too.
  pre.tabIndex = 0;
  pre.setAttribute('aria-label', `Source de ${path}`);
  const code = document.createElement('code');
  const lines = sources[path].split('\n');
  lines.forEach((line, index) => {
    const row = document.createElement(Marks[path]?.test(line) ? 'mark' : 'span');
    row.textContent = index + 1 < lines.length ? `${line}\n` : line;
    row.dataset.line = String(index + 1);
    code.append(row);
  });
  pre.append(code);
  details.append(summary, pre);
  details.dataset.path = path;
  return details;
}

// The path of the pane's source that `file` names: a path that ends with
// it, or a base name (as the report writes it); null when the pane has none.
function shownPath(pane, file) {
  const paths = [...pane.querySelectorAll('#lesson-sources details')].map((details) => details.dataset.path);
  return paths.find((path) => file === path || file.endsWith(`/${path}`))
    ?? paths.find((path) => path.slice(path.lastIndexOf('/') + 1) === file) ?? null;
}

// Opens `path` in the pane at `line`, which is highlighted (the one line
// highlighted so); with `focus`, the source takes the focus and comes into
// sight.
export function showSource(pane, path, line, focus = false) {
  const details = pane.querySelector(`#lesson-sources details[data-path="${path}"]`);
  const row = details?.querySelector(`[data-line="${line}"]`);
  if (row === null || row === undefined) return;
  for (const old of pane.querySelectorAll('#lesson-sources .at')) old.classList.remove('at');
  details.open = true;
  row.classList.add('at');
  const pre = details.querySelector('pre');
  pre.scrollTop = row.offsetTop - pre.offsetTop - pre.clientHeight / 3;
  if (focus) {
    pre.focus();
    details.scrollIntoView({ block: 'nearest' });
  }
}

// A routine's name as the name section has it (mangled), as a reader of the
// source knows it: Namespace::Class::Routine.
export function routine(name) {
  if (name === '__original_main' || name === '__main_argc_argv') return 'main';
  const nested = name.startsWith('_ZN');
  if (!nested && !/^_Z\d/.test(name)) return name;
  const parts = [];
  let at = nested ? 3 : 2;
  for (;;) {
    const digits = /^\d+/.exec(name.slice(at));
    if (digits === null) break;
    at += digits[0].length;
    parts.push(name.slice(at, at + Number(digits[0])));
    at += Number(digits[0]);
    if (!nested) break;
  }
  return parts.length === 0 ? name : parts.join('::');
}

// A button that shows `path` at `line` in the pane, and takes the focus there.
function sourceLink(pane, text, path, line) {
  const button = document.createElement('button');
  button.type = 'button';
  button.className = 'source-link';
  button.textContent = text;
  button.addEventListener('click', () => showSource(pane, path, line, true));
  return button;
}

// Lists `lines` ({ text, path, line }, path null where the pane has not
// the file) under `title`, each a link to its source line, the first
// highlighted; with none, nothing is said.
function showLines(pane, title, lines) {
  const box = pane.querySelector('#lesson-place');
  const shown = lines.filter((entry) => entry.path !== null);
  if (shown.length === 0) {
    box.replaceChildren();
    box.hidden = true;
    return;
  }
  const heading = document.createElement('p');
  heading.textContent = title;
  const list = document.createElement('ol');
  for (const { text, path, line } of shown) {
    const item = document.createElement('li');
    item.append(sourceLink(pane, text, path, line));
    list.append(item);
  }
  box.replaceChildren(heading, list);
  box.hidden = false;
  showSource(pane, shown[0].path, shown[0].line);
}

// Where the program waits: `place` as worker.js gives it, innermost first.
// The frames in the pane's sources are listed, each a link, and the
// innermost is highlighted; none (or no table): nothing is said.
export function showPlace(pane, place) {
  showLines(pane, 'Le programme attend une ligne dans cette lecture, appelée par les suivantes :',
            (place ?? []).map(({ name, file, line }) => {
              const path = shownPath(pane, file);
              return { text: `${routine(name)}, ligne ${line} de ${path}`, path, line };
            }));
}

// The lines a failure report names ("line N of FILE"), each a link to the
// source; the first is highlighted.
export function showReport(pane, report) {
  showLines(pane, 'Le rapport d’erreur nomme ces lignes du code, de l’erreur au programme principal :',
            [...report.matchAll(/line (\d+) of (\S+)/g)].map(([, number, file]) => {
              const path = shownPath(pane, file);
              const line = Number(number);
              return { text: `line ${line} of ${file} : ligne ${line} de ${path}`, path, line };
            }));
}

// What in the terminal's row `text` is a report's "line N of FILE" the pane
// can show: [{ start, end (indexes in text, end excluded), path, line }].
export function reportLinks(pane, text) {
  return [...text.matchAll(/line (\d+) of (\S+)/g)].map((match) => ({
    start: match.index, end: match.index + match[0].length, line: Number(match[1]), path: shownPath(pane, match[2]),
  })).filter((link) => link.path !== null);
}

// Fills the pane's heading, text and sources for `program`.
export function showLesson(pane, program) {
  const lesson = Lessons[program];
  pane.querySelector('#lesson-title').textContent = lesson.title;
  const text = pane.querySelector('#lesson-text');
  text.replaceChildren(...lesson.text.map((paragraph) => {
    const element = document.createElement('p');
    element.textContent = paragraph;
    return element;
  }));
  const files = lesson.files.filter((path) => path in sources);
  pane.querySelector('#lesson-sources').replaceChildren(...files.map((path, index) => sourceView(path, index === 0)));
  showPlace(pane, []);
}
