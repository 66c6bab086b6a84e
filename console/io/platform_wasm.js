// The JavaScript host of the WebAssembly platform layer (platform_wasm.cpp):
// the standard streams.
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
});
