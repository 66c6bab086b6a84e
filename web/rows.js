// The terminal's rows joined into the lines the program and the echo wrote:
// a row the terminal wrapped belongs to the line above it. What the page
// says of the screen (its transcript, its copy, its download) is read
// through here. Nothing here fails.

// The row where the line holding `row` starts, at `first` or after it.
export function lineStart(buffer, row, first = 0) {
  let start = row;
  while (start > first && buffer.getLine(start)?.isWrapped) --start;
  return start;
}

// The last row of the line that starts at `row`, before row `end`.
export function lineEnd(buffer, row, end) {
  let last = row;
  while (last + 1 < end && buffer.getLine(last + 1)?.isWrapped) ++last;
  return last;
}

// The last `count` lines (all of them by default) starting at row `first`
// or after it, up to row `end` (not included), as [first row, last row]
// pairs. Only the rows of those lines are read.
export function lineRows(buffer, first, end, count = Infinity) {
  const lines = [];
  for (let last = end - 1; last >= first && lines.length < count;) {
    const start = lineStart(buffer, last, first);
    lines.push([start, last]);
    last = start - 1;
  }
  return lines.reverse();
}

// The text of rows `first` to `last`, one line, without its trailing
// blanks. A row that wraps keeps its blanks, but for the one cell a wide
// character left empty at its end when it went on to the next row.
export function lineText(buffer, first, last) {
  let text = '';
  for (let row = first; row <= last; ++row) {
    const line = buffer.getLine(row);
    if (line === undefined) continue;
    if (row === last) {
      text += line.translateToString(true);
    } else {
      const end = line.length - (line.getCell(line.length - 1)?.getChars() === '' ? 1 : 0);
      text += line.translateToString(false, 0, end);
    }
  }
  return text.trimEnd();
}

// Every line of the buffer, without trailing empty lines.
export function allLines(buffer) {
  const lines = lineRows(buffer, 0, buffer.length).map(([first, last]) => lineText(buffer, first, last));
  while (lines.length > 0 && lines[lines.length - 1] === '') lines.pop();
  return lines;
}
