// The sections of a WebAssembly module and the digest of its code, read by
// the build, which writes the digest into the module's line table
// (cmake/wasmsourcemap.mjs), and by the failure report's host, which checks
// it against the module that runs before it believes one row of the table
// (symbols_wasm.js). Plain functions of no module system: the programs carry
// this file as a pre-js, the build evaluates it.

// The sections of the module `bytes` (a Uint8Array), in their order: for
// each its id, its name (custom sections, id 0; '' otherwise), and the start
// and end of its contents (after the name of a custom section). A module cut
// short ends the list.
function vehiculesWasmSections(bytes) {
  var sections = [];
  var position = 8;
  function readUnsigned() {
    var value = 0;
    var shift = 0;
    for (;;) {
      var byte = bytes[position++];
      value += (byte & 0x7f) * Math.pow(2, shift);
      shift += 7;
      if ((byte & 0x80) === 0) return value;
    }
  }
  while (position < bytes.length) {
    var id = bytes[position++];
    var size = readUnsigned();
    var end = position + size;
    if (end > bytes.length) break;
    var name = '';
    if (id === 0) {
      var nameSize = readUnsigned();
      name = new TextDecoder().decode(bytes.subarray(position, position + nameSize));
      position += nameSize;
    }
    sections.push({id: id, name: name, start: position, end: end});
    position = end;
  }
  return sections;
}

// The digest of the module's code: FNV-1a (64 bits) over the contents of
// its code section, as 16 hexadecimal digits; null without a code section.
// Any change to the code (another build, an optimiser's rewrite) changes it.
function vehiculesCodeDigest(bytes) {
  var code = vehiculesWasmSections(bytes).filter(function (section) { return section.id === 10; })[0];
  if (!code) return null;
  var hash = BigInt('0xcbf29ce484222325');
  var prime = BigInt('0x100000001b3');
  for (var i = code.start; i < code.end; ++i) {
    hash = BigInt.asUintN(64, (hash ^ BigInt(bytes[i])) * prime);
  }
  return hash.toString(16).padStart(16, '0');
}
