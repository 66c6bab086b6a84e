// The JavaScript host of the WebAssembly platform layer (platform_wasm.cpp,
// symbols_wasm.cpp): the standard streams, and what the failure report reads
// of the module (function names, source lines).
//
// Under node the streams are the process's own descriptors, read and written
// synchronously. In a browser the program runs in a Web Worker: its output
// goes to the page as messages, and a read blocks on a shared buffer
// (Atomics.wait) until the page's terminal hands over a finished line.
// Failures come back to the C++ side as negative counts, never as exceptions.

mergeInto(LibraryManager.library, {
  $VehiculesHost: {
    // A failed read's count, which platform_wasm.cpp maps to a console error
    // code.
    ReadFailure: {BadDescriptor: -1, AccessRefused: -2, Other: -3},

    // The bytes of a line from the page that reads have not taken yet.
    pending: null,

    // A short pause of this thread, for a descriptor that has no data yet.
    pause: function () {
      Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 10);
    },

    readNode: function (into) {
      var fs = require('fs');
      for (;;) {
        try {
          return fs.readSync(0, into, 0, into.length, null);
        } catch (e) {
          switch (e.code) {
          case 'EAGAIN': VehiculesHost.pause(); continue;
          case 'EOF': case 'EPIPE': return 0; // the end of input
          case 'EBADF': return VehiculesHost.ReadFailure.BadDescriptor;
          case 'EACCES': case 'EPERM': case 'EISDIR': return VehiculesHost.ReadFailure.AccessRefused;
          default: return VehiculesHost.ReadFailure.Other;
          }
        }
      }
    },

    // The page's terminal: control[0] is 0 while a line is awaited and 1 once
    // control[1] bytes of it stand in data; a line of no bytes is the end of
    // input.
    readWorker: function (into) {
      if (VehiculesHost.pending === null || VehiculesHost.pending.length === 0) {
        var terminal = Module['vehiculesTerminal'];
        Atomics.store(terminal.control, 0, 0);
        postMessage({type: 'read'});
        Atomics.wait(terminal.control, 0, 0);
        VehiculesHost.pending = terminal.data.slice(0, Atomics.load(terminal.control, 1));
      }
      var count = Math.min(into.length, VehiculesHost.pending.length);
      into.set(VehiculesHost.pending.subarray(0, count));
      VehiculesHost.pending = VehiculesHost.pending.subarray(count);
      return count;
    },

    writeNode: function (descriptor, bytes) {
      var fs = require('fs');
      for (;;) {
        try {
          return fs.writeSync(descriptor, bytes, 0, bytes.length);
        } catch (e) {
          if (e.code !== 'EAGAIN') return -1;
          VehiculesHost.pause();
        }
      }
    },

    // The source map of the module, read the first time a report asks:
    // parallel arrays of code offsets (ascending), source indexes (-1 for
    // code of no source) and lines.
    lines: null,

    readText: function (url) {
      if (ENVIRONMENT_IS_NODE) return require('fs').readFileSync(url, 'utf8');
      var request = new XMLHttpRequest();
      request.open('GET', url, false);
      request.send();
      if (request.status !== 200) throw new Error(url + ': ' + request.status);
      return request.responseText;
    },

    loadLines: function () {
      var table = {sources: [], offsets: [], files: [], lines: []};
      try {
        var map = JSON.parse(VehiculesHost.readText(wasmBinaryFile + '.map'));
        table.sources = map.sources;
        var fields = [0, 0, 0, 0];
        map.mappings.split(',').forEach(function (segment) {
          var values = VehiculesHost.decodeVlq(segment);
          for (var i = 0; i < values.length; ++i) fields[i] += values[i];
          table.offsets.push(fields[0]);
          table.files.push(values.length >= 4 ? fields[1] : -1);
          table.lines.push(fields[2] + 1);
        });
      } catch (e) {
        // No map: the report shows addresses alone.
      }
      VehiculesHost.lines = table;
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

  vehicules_read_input__deps: ['$VehiculesHost'],
  vehicules_read_input: function (buffer, size) {
    var into = HEAPU8.subarray(buffer, buffer + size);
    return ENVIRONMENT_IS_NODE ? VehiculesHost.readNode(into) : VehiculesHost.readWorker(into);
  },

  vehicules_write__deps: ['$VehiculesHost'],
  vehicules_write: function (descriptor, buffer, size) {
    if (ENVIRONMENT_IS_NODE) return VehiculesHost.writeNode(descriptor, HEAPU8.subarray(buffer, buffer + size));
    postMessage({type: descriptor === 2 ? 'err' : 'out', bytes: HEAPU8.slice(buffer, buffer + size)});
    return size;
  },

  // The name of the function that holds code offset `pc`, as the name
  // section gives it; the length written into `buffer`.
  vehicules_function_name: function (pc, buffer, size) {
    var name = wasmOffsetConverter.getName(pc);
    return stringToUTF8(name, buffer, size);
  },

  // The source file (into `buffer`) and line of the last row of the source
  // map at or before `pc`, within the same function; -1 when none is known.
  vehicules_source_line__deps: ['$VehiculesHost'],
  vehicules_source_line: function (pc, buffer, size) {
    if (VehiculesHost.lines === null) VehiculesHost.loadLines();
    var table = VehiculesHost.lines;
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
