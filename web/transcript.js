// The terminal's text for screen readers: a log region (role="log") that
// holds the terminal's lines as they are completed, and the line that ends in
// a prompt while the program waits for an answer, so that a screen reader
// reads each question and result as it comes. The terminal's own rows stay
// hidden from assistive technology; this region stands in for them. It keeps
// the last lines only (Kept), so a long listing costs bounded memory, and
// then says so in its first entry (the terminal, its copy and its download
// keep the whole run). The
// text of a prompt's line is completed silently as the answer is typed: a
// screen reader echoes the keys itself. Nothing here fails.
import { lineEnd, lineRows, lineStart, lineText } from './rows.js';

const Kept = 400;
export const CutText = `Transcription : les ${Kept} dernières lignes du terminal. Les précédentes sont dans le `
  + 'terminal lui-même (glisser ou faire défiler vers le haut), dans « Copier tout » et dans la transcription '
  + 'téléchargée.';

export class Transcript {
  #terminal;
  #element;
  #waiting;
  // The first row of the first line not yet in the region, as a marker,
  // which follows the rows when the scrollback drops its oldest ones (null:
  // the top of the buffer).
  #next = null;
  // The entry of the half-written line shown at a prompt, which starts at
  // the row of #next.
  #open = null;
  #scheduled = false;

  // waiting(): whether the program waits for a line now.
  constructor(terminal, element, waiting) {
    this.#terminal = terminal;
    this.#element = element;
    this.#waiting = waiting;
    terminal.onWriteParsed(() => this.schedule());
  }

  clear() {
    this.#element.replaceChildren();
    this.#next?.dispose();
    this.#next = null;
    this.#open = null;
  }

  // Brings the region up to date once per frame at most.
  schedule() {
    if (this.#scheduled) return;
    this.#scheduled = true;
    requestAnimationFrame(() => {
      this.#scheduled = false;
      this.update();
    });
  }

  update() {
    const buffer = this.#terminal.buffer.active;
    const cursorRow = buffer.baseY + buffer.cursorY;
    const current = lineStart(buffer, cursorRow);
    let next = this.#next === null || this.#next.isDisposed ? 0 : this.#next.line;
    if (this.#open !== null) {
      const { entry } = this.#open;
      const row = next;
      if (row >= current) {
        entry.textContent = lineText(buffer, row, cursorRow);
        return;
      }
      const last = lineEnd(buffer, row, current);
      entry.textContent = lineText(buffer, row, last);
      this.#open = null;
      next = last + 1;
    }
    const lines = lineRows(buffer, next, current, Kept);
    this.#next?.dispose();
    this.#next = this.#terminal.registerMarker(current - cursorRow);
    for (const [first, last] of lines) this.#add(lineText(buffer, first, last));
    const partial = lineText(buffer, current, cursorRow);
    if (partial !== '' && this.#waiting()) this.#open = { entry: this.#add(partial) };
  }

  #add(text) {
    const entry = document.createElement('p');
    entry.textContent = text === '' ? '\u00a0' : text;
    this.#element.append(entry);
    if (this.#element.childElementCount > Kept) {
      let note = this.#element.firstElementChild;
      if (!note.classList.contains('cut')) {
        note = document.createElement('p');
        note.className = 'cut';
        note.textContent = CutText;
        this.#element.prepend(note);
      }
      while (this.#element.childElementCount > Kept + 1) note.nextElementSibling.remove();
    }
    return entry;
  }
}
