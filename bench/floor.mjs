// The floor of the fleet measurement under node: floor.cpp's reads and
// writes made from JavaScript, as the WebAssembly programs' host makes them
// (fs.readSync of up to 256 bytes of standard input, fs.writeSync of each
// buffer handed over), and no other work. The same answers give the same
// calls, of the same sizes, in the same order, as carfleet.js; the fields'
// bytes are blanks, since a write costs by its size.
//
// Usage: node floor.mjs < answers > output (the answers of fleet_input).
import { readSync, writeSync } from 'node:fs';

const BufferSize = 256;
const LineEnd = 2;
const RealText = 24;
const BrandCapacity = 255;

// Standard input, read as the console reads it.
const input = Buffer.alloc(BufferSize);
let position = 0;
let fill = 0;
let length = 0;
let first = '';

function hasByte() {
  if (position === fill) {
    let got = 0;
    try {
      got = readSync(0, input, 0, BufferSize, null);
    } catch {
      got = 0; // a failed call is not the floor's business
    }
    position = 0;
    fill = got;
  }
  return position < fill;
}

// The length of the rest of the current line, whose LF is consumed; the
// first four bytes are kept for is(). False when the input ends before a
// byte of a line.
function nextLine() {
  length = 0;
  first = '';
  if (!hasByte()) return false;
  for (;;) {
    const end = input.indexOf(10, position);
    const stop = end !== -1 && end < fill ? end : fill;
    if (first.length < 4) first += input.latin1Slice(position, Math.min(stop, position + 4 - first.length));
    length += stop - position;
    position = stop;
    if (stop < fill) {
      ++position;
      return true;
    }
    if (!hasByte()) return true;
  }
}

const is = (text) => length === text.length && first === text;

// One write statement of `size` bytes of `bytes`: the console hands its
// buffer over whenever it is full and bytes remain, and the rest at the end.
function statement(bytes, size = bytes.length) {
  let from = 0;
  while (size - from > BufferSize) {
    writeSync(1, bytes, from, BufferSize);
    from += BufferSize;
  }
  writeSync(1, bytes, from, size - from);
}

const text = (value) => Buffer.from(value, 'latin1');
const Blanks = Buffer.alloc(2 * BufferSize, ' ');
const fields = (size) => statement(Blanks, size);

const Question = text('Saisie nouvelle voiture (STOP ou autre) ? ');
const Kind = text('Type du vehicule (1 : utilitaire, autre : normal) ? ');
const Entry = text("Saisie d'une voiture :\r\n");
const Brand = text('Marque = ');
const Age = text('Age = ');
const Power = text('Puissance fiscale = ');
const Cubage = text('Cubage : ');
const Header = text('>>> Affichage de la liste des vehicules <<<\r\n');
const Stars = text('**\r\n');
const Display = text("Affichage d'une voiture :\r\n");
const Tax = text('Taxe = ');
const Sum = 'Somme des taxes = '.length;

// Of each vehicle, the lengths of its display fields: brand, age, power,
// cubage (0 for a car), four bytes.
const fleet = [];
for (;;) {
  statement(Question);
  if (!nextLine() || is('STOP')) break;
  statement(Kind);
  nextLine();
  const utility = is('1');
  statement(Entry);
  statement(Brand);
  nextLine();
  const brand = Math.min(length, BrandCapacity);
  statement(Age);
  nextLine();
  const age = length;
  statement(Power);
  nextLine();
  const power = length;
  let cubage = 0;
  if (utility) {
    statement(Cubage);
    nextLine();
    cubage = length;
  }
  fleet.push(brand | (age << 8) | (power << 16) | (cubage << 24));
}
statement(Header);
for (const vehicle of fleet) {
  statement(Stars);
  statement(Display);
  statement(Brand);
  fields((vehicle & 0xff) + LineEnd);
  statement(Age);
  fields(((vehicle >> 8) & 0xff) + LineEnd);
  statement(Power);
  fields(((vehicle >> 16) & 0xff) + LineEnd);
  statement(Tax);
  fields(RealText + LineEnd);
  const cubage = (vehicle >>> 24) & 0xff;
  if (cubage !== 0) fields(Cubage.length + cubage + LineEnd);
}
fields(Sum + RealText + LineEnd);
nextLine(); // the wait for Enter
