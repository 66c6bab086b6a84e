// Runs before the program's own JavaScript. Under node the module is read from
// the file beside this script (node's fetch cannot read a file path).
if (typeof process === 'object' && typeof require === 'function' && typeof Module['wasmBinary'] === 'undefined') {
  Module['wasmBinary'] = require('fs').readFileSync(__filename.replace(/\.js$/, '.wasm'));
}
