// The JavaScript host of the report's lookups in WebAssembly
// (symbols_wasm.cpp): function names from the module's name section, source
// files and lines from its line table, the custom section vehicules.lines
// that the build writes into the module (cmake/Wasm.cmake).
//
// Both are read from the bytes of the module that runs, which the host keeps
// from start-up (Module.wasmBinary: wasm_prejs.js under node, web/worker.js
// in a browser), never from a file beside it that may since have gone or
// been replaced. The line table is believed only when the digest of the
// code it describes, which it carries, is that of the running module's code
// (wasmmodule_wasm.js): a table of another build, or of this one before an
// optimiser rewrote its code, gives no line. A function the name section
// does not name has no name (the toolchain's placeholder, wasm-function[N],
// is none). Without those bytes, or where the checks fail, the report gives
// addresses alone.

mergeInto(LibraryManager.library, {
  $VehiculesSymbols: {
    // The line table, read the first time a report asks: parallel arrays of
    // code offsets (ascending), source indexes (-1 for code of no source)
    // and lines.
    lines: null,

    // The table is a source map (version 3) of the module's code, its digest
    // in x_vehicules_code.
    loadLines: function () {
      var table = {sources: [], offsets: [], files: [], lines: []};
      try {
        var bytes = Module['wasmBinary'] ? new Uint8Array(Module['wasmBinary']) : null;
        var sections = bytes ? vehiculesWasmSections(bytes) : [];
        var section = sections.filter(function (s) { return s.id === 0 && s.name === 'vehicules.lines'; })[0];
        var map = section ? JSON.parse(new TextDecoder().decode(bytes.subarray(section.start, section.end))) : null;
        if (map !== null && typeof map.x_vehicules_code === 'string' && map.x_vehicules_code === vehiculesCodeDigest(bytes)) {
          table.sources = map.sources;
          var fields = [0, 0, 0, 0];
          map.mappings.split(',').forEach(function (segment) {
            var values = VehiculesSymbols.decodeVlq(segment);
            for (var i = 0; i < values.length; ++i) fields[i] += values[i];
            table.offsets.push(fields[0]);
            table.files.push(values.length >= 4 ? fields[1] : -1);
            table.lines.push(fields[2] + 1);
          });
        }
      } catch (e) {
        table = {sources: [], offsets: [], files: [], lines: []}; // unreadable: addresses alone
      }
      VehiculesSymbols.lines = table;
    },

    decodeVlq: function (segment) {
      var digits = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/';
      var values = [];
      var value = 0;
      var shift = 0;
      for (var i = 0; i < segment.length; ++i) {
        var digit = digits.indexOf(segment[i]);
        value += (digit & 31) * Math.pow(2, shift);
        shift += 5;
        if ((digit & 32) === 0) {
          values.push(value % 2 === 1 ? -(value - 1) / 2 : value / 2);
          value = 0;
          shift = 0;
        }
      }
      return values;
    },
  },

  // The name of the function that holds code offset `pc`, as the name
  // section gives it; the length written into `buffer`, or -1 when the
  // section gives it no name.
  vehicules_function_name: function (pc, buffer, size) {
    var name = wasmOffsetConverter.name_map[wasmOffsetConverter.getIndex(pc)];
    if (typeof name !== 'string' || name === '' || /^wasm-function\[\d+\]$/.test(name)) return -1;
    return stringToUTF8(name, buffer, size);
  },

  // Whether the module that runs has a line table that describes its code.
  vehicules_has_line_table__deps: ['$VehiculesSymbols'],
  vehicules_has_line_table: function () {
    if (VehiculesSymbols.lines === null) VehiculesSymbols.loadLines();
    return VehiculesSymbols.lines.offsets.length > 0 ? 1 : 0;
  },

  // The source file (into `buffer`) and line of the last row of the line
  // table at or before `pc`, within the same function; -1 when none is known.
  vehicules_source_line__deps: ['$VehiculesSymbols'],
  vehicules_source_line: function (pc, buffer, size) {
    if (VehiculesSymbols.lines === null) VehiculesSymbols.loadLines();
    var table = VehiculesSymbols.lines;
    var low = 0;
    var high = table.offsets.length;
    while (low < high) {
      var middle = (low + high) >> 1;
      if (table.offsets[middle] <= pc) low = middle + 1; else high = middle;
    }
    var row = low - 1;
    if (row < 0 || table.files[row] < 0 || !wasmOffsetConverter.isSameFunc(table.offsets[row], pc)) return -1;
    stringToUTF8(table.sources[table.files[row]], buffer, size);
    return table.lines[row];
  },
});
