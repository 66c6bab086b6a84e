// The JavaScript host of the WebAssembly platform layer (platform_wasm.cpp):
// the standard streams, and the mark of the closing wait for Enter.
//
// Under node the streams are the process's own descriptors, read and written
// synchronously. In a browser the program runs in a Web Worker, whose
// terminal object (Module.vehiculesTerminal, web/worker.js) takes the reads
// and writes: its read never waits for the page, it ends the run instead.
// Failures come back to the C++ side as negative counts, never as exceptions.

mergeInto(LibraryManager.library, {
  $VehiculesHost: {
    // A failed read's count, which platform_wasm.cpp maps to a console error
    // code.
    ReadFailure: {BadDescriptor: -1, AccessRefused: -2, Other: -3},

    // node's file system module, looked up once: a lookup per call weighs on
    // a run of a million writes.
    fs: null,

    // A short pause of this thread, for a descriptor that has no data yet.
    pause: function () {
      Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 10);
    },

    readNode: function (into) {
      var fs = VehiculesHost.fs || (VehiculesHost.fs = require('fs'));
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

    // The bytes from `buffer` in the module's memory, with no view made.
    writeNode: function (descriptor, buffer, size) {
      var fs = VehiculesHost.fs || (VehiculesHost.fs = require('fs'));
      for (;;) {
        try {
          return fs.writeSync(descriptor, HEAPU8, buffer, size);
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
    return ENVIRONMENT_IS_NODE ? VehiculesHost.readNode(into) : Module['vehiculesTerminal'].read(into);
  },

  // Whether the reads that follow are the closing wait for Enter: the page
  // says so while the program waits; node has nothing to show.
  vehicules_closing_wait: function (closing) {
    if (!ENVIRONMENT_IS_NODE) Module['vehiculesTerminal'].closingWait(closing !== 0);
  },

  vehicules_write__deps: ['$VehiculesHost'],
  vehicules_write: function (descriptor, buffer, size) {
    if (ENVIRONMENT_IS_NODE) return VehiculesHost.writeNode(descriptor, buffer, size);
    return Module['vehiculesTerminal'].write(descriptor, HEAPU8.subarray(buffer, buffer + size));
  },
});
