// A run's state and what the page says about it, in the programs'
// language: the status while it goes on, the short explanation of a failure
// beside the exit status, and whether the program waits for its last line
// (pure functions of what the program wrote). Nothing here fails.

// The states of a run and the moves between them:
//   loading      its files are fetched (the first run of a program only);
//   running      the program computes over the input it was given;
//   waiting      it has read all of it and waits for a line;
//   unstartable  its files could not be had: the input is kept, and the
//                next line handed over tries again (loading);
//   ended        it exited, failed or was interrupted, or another run
//                took its place.
const Moves = {
  loading: ['running', 'unstartable', 'ended'],
  running: ['waiting', 'loading', 'unstartable', 'ended'],
  waiting: ['running', 'loading', 'ended'],
  unstartable: ['loading', 'running', 'ended'],
  ended: [],
};

export class RunState {
  #name = 'loading';
  #changed;

  // changed(name) is called after each move.
  constructor(changed) {
    this.#changed = changed;
  }

  get name() {
    return this.#name;
  }

  // Moves to `name` if the machine allows it from where it is; says whether
  // it did.
  move(name) {
    if (!Moves[this.#name].includes(name)) return false;
    this.#name = name;
    this.#changed(name);
    return true;
  }
}

// The status line of `program` in `state`; finalWait: the program's output
// ends its display; reason: why it could not start.
export function statusText(program, state, finalWait, reason) {
  switch (state) {
  case 'loading': return `${program} se charge`;
  case 'running': return runningText(program);
  case 'waiting': return waitingText(program, finalWait);
  case 'unstartable': return `${program} n’a pas pu démarrer : ${reason}. Ce que vous avez tapé est gardé : `
    + 'la prochaine Entrée essaie à nouveau.';
  default: return '';
  }
}

// Each program's last lines before its final wait for Enter: the display's
// last line (the tax, or a utility vehicle's cubic capacity) or carfleet's
// sum. No answer can start a line of output (a brand is written after
// "Marque = "), so a read after such a line is the final wait.
const LastLines = ['Taxe = ', 'Cubage : ', 'Somme des taxes = '];

// The tail of the output that says where the program is: its last line, and
// whether that line is finished.
export class OutputTail {
  #tail = '';

  add(bytes) {
    let text = '';
    const from = Math.max(0, bytes.length - 80);
    for (let i = from; i < bytes.length; ++i) text += String.fromCharCode(bytes[i]);
    this.#tail = (this.#tail + text).slice(-160);
  }

  clear() {
    this.#tail = '';
  }

  // Whether the program's last output is the end of its display, after
  // which it only waits for one more line.
  endsDisplay() {
    if (!this.#tail.endsWith('\r\n')) return false;
    const lines = this.#tail.split('\r\n');
    const last = lines.length >= 2 ? lines[lines.length - 2] : '';
    return LastLines.some((start) => last.startsWith(start));
  }
}

export function waitingText(program, finalWait) {
  return finalWait
    ? `${program} a fini : il attend la dernière Entrée`
    : `${program} attend une ligne (réponse puis Entrée)`;
}

export function runningText(program) {
  return `${program} en cours`;
}

export function endedText(status) {
  return `Programme terminé : statut ${status}`;
}

export const InterruptedText = 'Programme interrompu';

// A short French line on why the run ended so, from the report on standard
// error (which itself stays as the program writes it, in English).
export function explanation(status, report) {
  if (status === 0) return 'Le programme est allé au bout : statut 0, tout s’est bien passé.';
  if (report.includes('Invalid input')) {
    return 'Échec : une réponse attendue sous forme de nombre entier n’en était pas un. '
      + 'Le programme s’arrête aussitôt, avec le statut 217 ; le rapport en anglais, dans le terminal, '
      + 'nomme l’erreur (EInOutError) et les routines où elle s’est produite.';
  }
  if (report.includes('EOutOfMemory')) {
    return 'Échec : la mémoire du programme est épuisée. Le rapport en anglais, dans le terminal, '
      + 'nomme l’erreur et les routines où elle s’est produite.';
  }
  return `Échec : le programme s’est arrêté sur une erreur (statut ${status}). Le rapport en anglais, `
    + 'dans le terminal, nomme l’erreur et les routines où elle s’est produite.';
}

export function afterEndHint(program) {
  return `Le programme est terminé : ce que vous tapez ne lui parvient plus. Pour recommencer, `
    + `choisissez « ${program} » ou un autre programme ci-dessus.`;
}
