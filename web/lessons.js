// The lesson pane: for each program, what it teaches, and the source of its
// main routine and of the classes it uses, as the build copied them from the
// repository (sources.js, made by assemble_sources.mjs). A file the build did
// not copy is left out of the pane; nothing here fails.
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
    const row = Marks[path]?.test(line) ? document.createElement('mark') : document.createTextNode('');
    row.textContent = index + 1 < lines.length ? `${line}\n` : line;
    code.append(row);
  });
  pre.append(code);
  details.append(summary, pre);
  return details;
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
}
