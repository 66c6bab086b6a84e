// The line being typed in the page's terminal, edited as a terminal's line
// discipline edits it: each key is echoed at once; Backspace takes back the
// last character; Enter hands the line over with its line end; Ctrl-D hands
// over what is typed without one (on an empty line: the end of input); Ctrl-C
// interrupts. What the screen shows of the line is always what the program
// will get.
//
// The terminal itself lays the echo out (wrapped rows, wide characters, tab
// stops), so Backspace does not guess widths: it goes back to where the line
// began and writes what is left of it again. Where the line began is read
// from the terminal once everything written before it has been drawn, which
// is why the program's output goes through write() here: the echo and the
// output reach the terminal in one order. Nothing here fails; a line whose
// start has scrolled out of the screen is written again on a new row.
const Csi = '\x1b[';
const graphemes = new Intl.Segmenter(undefined, { granularity: 'grapheme' });

// How a character of the line is shown: Ctrl-Z as ^Z, a C1 control
// (U+0080 to U+009F, which a terminal would obey) by its code, as <U+009B>;
// the rest as it is.
function shown(text) {
  return text.replace(/[\x1a\u0080-\u009f]/g, (control) => (control === '\x1a' ? '^Z'
    : `<U+${control.charCodeAt(0).toString(16).toUpperCase().padStart(4, '0')}>`));
}

// What a key that moves or edits sends (an arrow, Home, End, Delete,
// Escape, Alt with a key): one escape sequence alone. A paste that starts
// with ESC is text, whose controls are left out of the line as typed ones
// are.
const keySequence = /^\x1b(?:\[[0-9;]*[~A-Za-z]|O[A-Za-z]|[^[O]?)$/;
const Keys = {
  '\x1b[D': 'left', '\x1b[C': 'right', '\x1b[A': 'up', '\x1b[B': 'down',
  '\x1b[H': 'home', '\x1b[1~': 'home', '\x1b[F': 'end', '\x1b[4~': 'end', '\x1b[3~': 'delete',
};

export function isKey(data) {
  return keySequence.test(data);
}

// The characters that go into the line as they are typed: all but the
// controls but tab and Ctrl-Z (shown as ^Z), and Delete.
const printable = /[^\x00-\x08\x0a-\x19\x1b-\x1f\x7f]+/y;

// Whether what follows `index` in a paste ends the line before any Backspace.
const unedited = /[^\r\n\x04\x03\x7f\b]*[\r\n\x04\x03]/y;
function endsUnedited(data, index) {
  unedited.lastIndex = index;
  return unedited.test(data);
}

export class LineEditor {
  #terminal;
  #handlers;
  #line = '';
  // Where the cursor is in #line (an index at a character's boundary).
  #at = 0;
  // The lines handed over in this run (Up and Down recall them), the one
  // recalled (its index; the count: none), and the line being typed before
  // the first Up.
  #history = [];
  #recalled = 0;
  #draft = '';
  // Where the echo of the line starts: { marker, x } once read from the
  // terminal, an empty token that becomes so once the terminal has drawn
  // what came before the line, null before the line's first character.
  // Each redraw takes the anchor of its time with it, so that keys faster
  // than the terminal draws still redraw the line they edited.
  #anchor = null;
  // The program wrote while a line was half typed: the line is written again
  // after that output before it is edited further.
  #overwritten = false;
  // Writes that wait for a step that reads the terminal (see #send).
  #queue = [];
  #stepping = false;
  #run = 0;
  #writes = 0;

  // handlers: line(text, ending) for each line handed over (ending '\n', or
  // '' for Ctrl-D), interrupt() for Ctrl-C.
  constructor(terminal, handlers) {
    this.#terminal = terminal;
    this.#handlers = handlers;
  }

  // A new run on a cleared screen: nothing typed, nothing waiting.
  reset() {
    this.#line = '';
    this.#at = 0;
    this.#history = [];
    this.#recalled = 0;
    this.#draft = '';
    this.#queue = [];
    this.#run += 1;
    this.#anchor?.marker?.dispose();
    this.#anchor = null;
    this.#overwritten = false;
  }

  // How many writes the terminal was given (the page test counts them).
  get writes() {
    return this.#writes;
  }

  // The line typed so far, not yet handed over.
  get line() {
    return this.#line;
  }

  // The terminal changed its size and laid its rows out again: where a half
  // typed line starts is no longer known, so it is written again whole
  // before it is edited further.
  resized() {
    if (this.#line === '') this.#setAnchor(null); else this.#overwritten = true;
  }

  // The program's output, drawn after the echo typed before it; done(), if
  // given, once the terminal has drawn it.
  write(bytes, done = null) {
    if (this.#line === '') this.#setAnchor(null); else this.#overwritten = true;
    this.#send(bytes);
    if (done !== null) {
      this.#send(() => {
        done();
        return [];
      });
    }
  }

  // What the terminal reports as typed or pasted (a paste arrives at once,
  // each line end as CR).
  typed(data) {
    if (isKey(data)) {
      this.#key(data);
      return;
    }
    let echo = '';
    let edited = false; // typed before the end of the line: written again
    const flush = () => {
      if (echo !== '') this.#send(echo);
      echo = '';
      if (edited) this.#refresh();
      edited = false;
    };
    let index = 0;
    while (index < data.length) {
      // A run of characters typed without a control between them goes into
      // the line at once (found by test, which makes no match array: a
      // paste has one run a line).
      printable.lastIndex = index;
      const run = printable.test(data) ? data.slice(index, printable.lastIndex) : undefined;
      if (run !== undefined) {
        if (this.#overwritten) {
          flush();
          this.#reprint();
        } else if (this.#line === '' && this.#anchor === null && !endsUnedited(data, index)) {
          flush();
          this.#startLine(); // a line that ends later in the same paste needs no start
        }
        if (this.#at < this.#line.length) {
          this.#line = this.#line.slice(0, this.#at) + run + this.#line.slice(this.#at);
          edited = true;
        } else {
          this.#line += run;
          echo += shown(run);
        }
        this.#at += run.length;
        index += run.length;
        continue;
      }
      switch (data[index++]) {
      case '\r':
      case '\n':
        // A paste's lines are echoed in one write, unless one was edited.
        if (edited || this.#at < this.#line.length) {
          flush();
          this.#toEnd();
        }
        echo += '\r\n';
        this.#handOver('\n');
        break;
      case '\x7f':
      case '\b':
        flush();
        this.#erase();
        break;
      case '\x04':
        if (edited || this.#at < this.#line.length) {
          flush();
          this.#toEnd();
        }
        this.#handOver('');
        break;
      case '\x03':
        flush();
        this.#toEnd();
        this.#send('^C\r\n');
        this.#line = '';
        this.#at = 0;
        this.#setAnchor(null);
        this.#handlers.interrupt();
        return;
      default: // another control: left out of the line
      }
    }
    flush();
  }

  // A key that edits the line: Left, Right, Home, End, Delete, Up and
  // Down (other keys do nothing).
  #key(data) {
    const name = Keys[data.replace(/^\x1bO/, '\x1b[')];
    if (name === undefined || this.#anchor === null && this.#line === '' && name !== 'up') return;
    const pieces = [...graphemes.segment(this.#line)].map((piece) => piece.index);
    const before = pieces.filter((index) => index < this.#at).pop() ?? 0;
    const after = pieces.find((index) => index > this.#at) ?? this.#line.length;
    switch (name) {
    case 'left': this.#at = before; break;
    case 'right': this.#at = after; break;
    case 'home': this.#at = 0; break;
    case 'end': this.#at = this.#line.length; break;
    case 'delete':
      if (this.#at === this.#line.length) return;
      this.#line = this.#line.slice(0, this.#at) + this.#line.slice(after);
      break;
    case 'up':
    case 'down': {
      const to = this.#recalled + (name === 'up' ? -1 : 1);
      if (to < 0 || to > this.#history.length) return;
      if (this.#recalled === this.#history.length) this.#draft = this.#line;
      this.#recalled = to;
      this.#line = to === this.#history.length ? this.#draft : this.#history[to];
      this.#at = this.#line.length;
      if (this.#anchor === null) this.#startLine();
      break;
    }
    }
    this.#refresh();
  }

  // The cursor to the line's end, before the line is handed over.
  #toEnd() {
    if (this.#at === this.#line.length) return;
    this.#at = this.#line.length;
    this.#refresh();
  }

  // The line written again from where it began, the cursor at its place.
  #refresh() {
    const before = shown(this.#line.slice(0, this.#at));
    const after = shown(this.#line.slice(this.#at));
    const anchor = this.#anchor;
    if (this.#overwritten) this.#reprint(); else this.#send(() => this.#redraw(anchor, before, after, ''));
  }

  #handOver(ending) {
    const text = this.#line;
    if (ending === '\n' && text !== '') this.#history.push(text);
    this.#recalled = this.#history.length;
    this.#draft = '';
    this.#at = 0;
    this.#line = '';
    this.#setAnchor(null);
    this.#overwritten = false;
    this.#handlers.line(text, ending);
  }

  // The line starts where the cursor will be once all that is sent before
  // it is drawn.
  #startLine() {
    const pending = {};
    this.#setAnchor(pending);
    this.#send(() => {
      Object.assign(pending, this.#cursor());
      return [];
    });
  }

  // A new start of the line; the old one's marker is let go once the
  // redraws queued before now, which may still need it, are done.
  #setAnchor(anchor) {
    const old = this.#anchor;
    this.#anchor = anchor;
    if (old !== null) {
      this.#send(() => {
        old.marker?.dispose();
        return [];
      });
    }
  }

  #cursor() {
    return { marker: this.#terminal.registerMarker(0), x: this.#terminal.buffer.active.cursorX };
  }

  // The line written again whole on a row of its own, after output that came
  // in the middle of it.
  #reprint() {
    this.#overwritten = false;
    const before = shown(this.#line.slice(0, this.#at));
    const after = shown(this.#line.slice(this.#at));
    this.#send(() => this.#onNewRow(this.#terminal.buffer.active.cursorX === 0 ? '' : '\r\n', before, after));
  }

  // The writes that start the line again after `start` (a line end, or
  // nothing) and show it there, the cursor between `before` and `after`.
  #onNewRow(start, before, after) {
    const pending = {};
    this.#setAnchor(pending);
    return [start, () => {
      Object.assign(pending, this.#cursor());
      return this.#between(before, after);
    }];
  }

  // The writes of `before` and `after` from the cursor, which then goes
  // back to the end of `before`.
  #between(before, after) {
    if (after === '') return [before];
    let middle = null;
    return [before, () => {
      middle = this.#cursor();
      return [after, () => {
        const buffer = this.#terminal.buffer.active;
        const row = middle.marker.line - buffer.baseY;
        const past = middle.x >= this.#terminal.cols; // the row was full: the next one's start
        const moves = middle.marker.isDisposed || row < 0 ? [] : [`${Csi}${row + (past ? 2 : 1)};${past ? 1 : middle.x + 1}H`];
        middle.marker.dispose();
        return moves;
      }];
    }];
  }

  #erase() {
    if (this.#at === 0) return;
    const head = this.#line.slice(0, this.#at);
    const kept = [...graphemes.segment(head)].slice(0, -1).map((piece) => piece.segment).join('');
    const removed = head.slice(kept.length);
    const tail = this.#line.slice(this.#at);
    this.#line = kept + tail;
    this.#at = kept.length;
    const anchor = this.#anchor;
    if (this.#overwritten) this.#reprint();
    else this.#send(() => this.#redraw(anchor, shown(kept), shown(tail), tail === '' ? shown(removed) : ''));
  }

  // The writes that take back `removed`, the end of the line just before the
  // cursor, when its cells can be told: printable ASCII (one cell a
  // character), or one character of the cell before the cursor; and on the
  // cursor's row. Null otherwise.
  #takeBack(removed) {
    const buffer = this.#terminal.buffer.active;
    const x = buffer.cursorX;
    let width = removed.length;
    if (!/^[\x20-\x7e]+$/.test(removed)) {
      if ([...removed].length !== 1 || removed === '\t' || x === 0) return null;
      const cells = buffer.getLine(buffer.baseY + buffer.cursorY);
      const before = cells?.getCell(x - 1);
      if (before === undefined) return null;
      width = before.getWidth() === 0 ? 2 : before.getWidth();
      if (width === 2 && cells.getCell(x - 2)?.getChars() !== removed) return null;
      if (width === 1 && before.getChars() !== removed) return null;
    }
    if (width > x) return null;
    if (width < x || !buffer.getLine(buffer.baseY + buffer.cursorY)?.isWrapped) return [`${Csi}${x - width + 1}G${Csi}K`];
    // The row becomes empty: erasing it ends the line's wrapping there, so
    // the cursor goes back past the end of the row above, by writing its
    // last character again, where the next character wraps as before.
    const last = buffer.getLine(buffer.baseY + buffer.cursorY - 1)?.getCell(this.#terminal.cols - 1);
    if (last === undefined || last.getWidth() !== 1) return null;
    return [`${Csi}1G${Csi}K${Csi}A${Csi}${this.#terminal.cols}G${last.getChars()}`];
  }

  // The writes that put the cursor back where the line began (`anchor`),
  // erase from there, and show the line in its place, the cursor between
  // `before` and `after`; `removed` is what was just taken off its end (or
  // '').
  #redraw(anchor, before, after, removed) {
    if (anchor?.marker === undefined) return [];
    const buffer = this.#terminal.buffer.active;
    const row = anchor.marker.line - buffer.baseY;
    if (anchor.marker.isDisposed || row < 0) {
      // The start is above the screen: the end of the line is taken back
      // where it is, when its cells can be told.
      const back = removed === '' ? null : this.#takeBack(removed);
      if (back !== null) return back;
      // Else the line again, on a row of its own.
      return this.#onNewRow('\r\n', before, after);
    }
    const cols = this.#terminal.cols;
    if (anchor.x < cols) return [`${Csi}${row + 1};${anchor.x + 1}H${Csi}J`, ...this.#between(before, after)];
    // The line starts just past a full row: the cursor can only get there by
    // writing that row's last character again.
    let column = cols - 1;
    const cells = buffer.getLine(anchor.marker.line);
    let cell = cells.getCell(column);
    if (cell.getWidth() === 0 && column > 0) cell = cells.getCell(--column);
    return [`${Csi}${row + 1};${column + 1}H${Csi}J${cell.getChars() || ' '}`, ...this.#between(before, after)];
  }

  // Hands a write to the terminal in order. A step (a function) runs once
  // the terminal has drawn everything before it and returns the writes it
  // makes then; whatever comes after a step waits for it.
  #send(item) {
    if (this.#stepping) {
      this.#queue.push(item);
      return;
    }
    if (typeof item !== 'function') {
      this.#terminal.write(item);
      this.#writes += 1;
      return;
    }
    this.#stepping = true;
    const run = this.#run;
    this.#terminal.write('', () => {
      this.#stepping = false;
      const made = run === this.#run ? item() : [];
      const waiting = this.#queue;
      this.#queue = [];
      for (const next of [...made, ...waiting]) this.#send(next);
    });
  }
}
