// Runs before the program's own JavaScript.
//
// Under node the module is read from the file beside this script (node's
// fetch cannot read a file path); its bytes stay in Module.wasmBinary, where
// the failure report reads the module's line table (failure/symbols_wasm.js).
if (typeof process === 'object' && typeof require === 'function' && typeof Module['wasmBinary'] === 'undefined') {
  Module['wasmBinary'] = require('fs').readFileSync(__filename.replace(/\.js$/, '.wasm'));
}
// The engine's stack, which the failure report is taken from, is cut to ten
// frames unless asked for more: room for the console's frames and 16 callers.
Error.stackTraceLimit = 64;
