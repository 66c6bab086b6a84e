// What was typed in a run, as text that can travel: in a link (the program
// and its answers, replayed on opening), and in the tab's sessionStorage (so
// that a reload can offer it back). The text is what the program was given:
// each line with its line end, and U+0004 where an end of input (Ctrl-D)
// was given. Nothing here fails: a storage the browser refuses keeps
// nothing.
const Stored = 'vehicules.answers';
const Parameter = 'reponses';
const EndOfInput = '\x04';

// The text of the input { bytes, length, ends }.
export function answersText(input) {
  const decoder = new TextDecoder();
  let text = '';
  let from = 0;
  for (const end of input.ends) {
    text += decoder.decode(input.bytes.subarray(from, end)) + EndOfInput;
    from = end;
  }
  return text + decoder.decode(input.bytes.subarray(from, input.length));
}

// The text cut into what is typed at each question: each piece ends with a
// line end or an end of input; the last may be a line half typed.
export function pieces(text) {
  return text.match(/[^\n\x04]*[\n\x04]|[^\n\x04]+$/g) ?? [];
}

// What a piece is as keys typed into the terminal (Enter is CR).
export function keysOf(piece) {
  return piece.replaceAll('\n', '\r');
}

// The address that opens `program` and replays `text`.
export function linkTo(program, text) {
  const url = new URL(location.href);
  url.search = new URLSearchParams({ program, [Parameter]: text }).toString();
  url.hash = '';
  return url.href;
}

// The answers the address carries, or null.
export function linkedAnswers() {
  return new URLSearchParams(location.search).get(Parameter);
}

export function save(program, text) {
  try {
    sessionStorage.setItem(Stored, JSON.stringify({ program, text }));
  } catch {
    // no storage: nothing kept
  }
}

// The answers kept for `program` in this tab, or null.
export function saved(program) {
  try {
    const kept = JSON.parse(sessionStorage.getItem(Stored) ?? 'null');
    return kept?.program === program && kept.text !== '' ? kept.text : null;
  } catch {
    return null;
  }
}
