// Writes the line table of a linked WebAssembly module from its DWARF, as a
// source map:
//   node wasmsourcemap.mjs MODULE.wasm MODULE.wasm.map LLVM-DWARFDUMP LLVM-SYMBOLIZER ROOT OWN-DIRECTORIES
//
// Only the rows the failure report can print are kept: those of the system's
// own routines, whose outermost routine is in a file under ROOT (the source
// root as the debug information names it) in one of OWN-DIRECTORIES (a
// comma-separated list, "/vehicles/,/programs/carsheet/"). Their sources are
// written relative to ROOT ("vehicles/uvoiture.cpp"). One mapping per row
// kept, at its offset in the module, a row of the same place as the one
// before it in its sequence left out; code inlined from another routine is
// mapped to the line of its outermost call, so that a frame shows the line
// of the statement in the routine that holds it. Where the system's own code
// stops (the end of a sequence, the next row another file's), an unmapped
// segment, so that the code after it maps to nothing. The map also carries
// the digest of the module's code (x_vehicules_code), which the report checks
// against the module that runs. Fails (status 1) when the module cannot be
// read or the LLVM tools fail.
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';

const [modulePath, mapPath, dwarfdump, symbolizer, root, ownList] = process.argv.slice(2);
const bytes = readFileSync(modulePath);
const ownDirectories = ownList.split(',').filter((directory) => directory !== '');

// The module reader the report's host uses too.
const shared = readFileSync(new URL('../console/failure/wasmmodule_wasm.js', import.meta.url), 'utf8');
const { vehiculesWasmSections, vehiculesCodeDigest } =
  new Function(`${shared}; return { vehiculesWasmSections, vehiculesCodeDigest };`)();

// The file relative to the root, when it holds the system's own routines;
// null otherwise.
function ownFile(file) {
  if (!file.startsWith(`${root}/`)) return null;
  const inside = file.slice(root.length);
  return ownDirectories.some((directory) => inside.startsWith(directory)) ? inside.slice(1) : null;
}

// DWARF addresses count from the start of the code section's contents.
function codeSectionStart() {
  const code = vehiculesWasmSections(bytes).find((section) => section.id === 10);
  if (!code) throw new Error(`${modulePath}: no code section`);
  return code.start;
}

// The rows of the line table: addresses, and the ends of sequences. A
// sequence of a function the linker dropped starts at address 0.
function lineTableRows() {
  const dump = execFileSync(dwarfdump, ['--debug-line', modulePath], { maxBuffer: 1 << 28 }).toString();
  const rows = [];
  let sequence = [];
  for (const line of dump.split('\n')) {
    const match = /^0x([0-9a-f]{16})\s+\d+\s+\d+\s+\d+\s+\d+\s+\d+\s*(.*)$/.exec(line);
    if (!match) continue;
    const address = parseInt(match[1], 16);
    const end = match[2].includes('end_sequence');
    sequence.push({ address, end });
    if (end) {
      if (sequence[0].address !== 0) rows.push(...sequence);
      sequence = [];
    }
  }
  return rows;
}

// The outermost routine's file and line of each address.
function outermostLines(addresses) {
  const input = addresses.map((address) => `0x${address.toString(16)}`).join('\n') + '\n';
  const output = execFileSync(symbolizer, ['--obj', modulePath, '--inlining', '--output-style=JSON'],
                              { input, maxBuffer: 1 << 28 }).toString();
  return output.trim().split('\n').map((line) => {
    const frames = JSON.parse(line).Symbol;
    const outer = frames[frames.length - 1];
    return outer && outer.FileName ? { file: outer.FileName, line: outer.Line } : null;
  });
}

const Digits = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/';
function vlq(value) {
  let rest = value < 0 ? (-value * 2) + 1 : value * 2;
  let text = '';
  do {
    let digit = rest % 32;
    rest = Math.floor(rest / 32);
    if (rest > 0) digit += 32;
    text += Digits[digit];
  } while (rest > 0);
  return text;
}

const start = codeSectionStart();
const rows = lineTableRows();
const located = rows.filter((row) => !row.end);
const addresses = [...new Set(located.map((row) => row.address))];
const lines = outermostLines(addresses);
const where = new Map(addresses.map((address, i) => [address, lines[i]]));

// One segment per offset, of the system's own places and of the ends of
// their runs; where a sequence ends at the offset another starts at, the row
// with a place holds.
const segments = new Map();
let previous = null; // the place of the last row, within its sequence
for (const row of rows) {
  const offset = row.address + start;
  const found = row.end ? null : where.get(row.address);
  const place = found && ownFile(found.file) !== null ? { file: ownFile(found.file), line: found.line } : null;
  const same = place && previous && place.file === previous.file && place.line === previous.line;
  if (place ? !same : previous !== null) {
    if (place || !segments.has(offset)) segments.set(offset, place);
  }
  previous = row.end ? null : place;
}

const sources = [];
const sourceIndex = new Map();
const mappings = [];
const last = { offset: 0, source: 0, line: 0 };
for (const offset of [...segments.keys()].sort((a, b) => a - b)) {
  const place = segments.get(offset);
  let text = vlq(offset - last.offset);
  last.offset = offset;
  if (place) {
    if (!sourceIndex.has(place.file)) {
      sourceIndex.set(place.file, sources.length);
      sources.push(place.file);
    }
    const source = sourceIndex.get(place.file);
    const line = place.line - 1; // 0-based; a row of no line (0) becomes -1
    text += vlq(source - last.source) + vlq(line - last.line) + vlq(0);
    last.source = source;
    last.line = line;
  }
  mappings.push(text);
}

writeFileSync(mapPath, JSON.stringify({
  version: 3, sources, names: [], mappings: mappings.join(','), x_vehicules_code: vehiculesCodeDigest(bytes),
}));
