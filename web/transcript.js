// The terminal's text for screen readers: a log region (role="log") that
// holds the terminal's lines as they are completed, and the line that ends in
// a prompt while the program waits for an answer, so that a screen reader
// reads each question and result as it comes. The terminal's own rows stay
// hidden from assistive technology; this region stands in for them. It keeps
// the last lines only (Kept), so a long listing costs bounded memory. The
// text of a prompt's line is completed silently as the answer is typed: a
// screen reader echoes the keys itself. Nothing here fails.
const Kept = 400;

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

  // The row where the logical line at `row` starts (wrapped rows joined).
  #lineStart(buffer, row) {
    while (row > 0 && buffer.getLine(row)?.isWrapped) --row;
    return row;
  }

  #text(buffer, first, last) {
    let text = '';
    for (let row = first; row <= last; ++row) text += buffer.getLine(row)?.translateToString(true) ?? '';
    return text.trimEnd();
  }

  update() {
    const buffer = this.#terminal.buffer.active;
    const cursorRow = buffer.baseY + buffer.cursorY;
    const current = this.#lineStart(buffer, cursorRow);
    let next = this.#next === null || this.#next.isDisposed ? 0 : this.#next.line;
    if (this.#open !== null) {
      const { entry } = this.#open;
      const row = next;
      if (row >= current) {
        entry.textContent = this.#text(buffer, row, cursorRow);
        return;
      }
      let end = row + 1;
      while (end < current && buffer.getLine(end)?.isWrapped) ++end;
      entry.textContent = this.#text(buffer, row, end - 1);
      this.#open = null;
      next = end;
    }
    const lines = [];
    for (let row = next; row < current;) {
      let end = row + 1;
      while (end < current && buffer.getLine(end)?.isWrapped) ++end;
      lines.push([row, end - 1]);
      row = end;
    }
    this.#next?.dispose();
    this.#next = this.#terminal.registerMarker(current - cursorRow);
    for (const [first, last] of lines.slice(-Kept)) this.#add(this.#text(buffer, first, last));
    const partial = this.#text(buffer, current, cursorRow);
    if (partial !== '' && this.#waiting()) this.#open = { entry: this.#add(partial) };
  }

  #add(text) {
    const entry = document.createElement('p');
    entry.textContent = text === '' ? '\u00a0' : text;
    this.#element.append(entry);
    while (this.#element.childElementCount > Kept) this.#element.firstElementChild.remove();
    return entry;
  }
}
