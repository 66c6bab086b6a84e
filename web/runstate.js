// A run's state and what the page says about it, in the programs'
// language: the status while it goes on, the short explanation of a failure
// beside the exit status (pure functions of the run's state and what the
// program wrote). Nothing here fails.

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

// The status line of `program` in `state`; finalWait: its wait is the
// closing one, for Enter (its console marks it); reason: why it could not
// start.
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
