// Runs one program in a Web Worker over the input typed so far, and hands
// its output to the page. A browser lets a worker wait for the page only
// through SharedArrayBuffer, which needs headers and a secure context that a
// plain static host or a classroom's http address do not give. So the
// program does not wait: it runs over the input it was given, and when a read
// finds none left the worker says so and stops the run there (the toolchain's
// "unwind", which ends main quietly). Once more is typed the page starts the
// program again in a fresh worker over the whole input, and this worker
// leaves out what the page has already shown. The programs keep nothing
// between runs and read no clock, so the new run writes the same bytes up to
// that point, and the module is the one linked: the report's names, lines
// and statuses are those of node.
//
// The page fetches every file once (loader.js) and starts this script from
// memory. Started by one message: { glue (the address of the program's glue
// script), binary (the module's bytes), module (the same, compiled once by
// the page), input (every byte typed), ends (the input offsets at which an
// end of input was given, ascending, one per end), shown: { out, err } (bytes
// to leave out) }.
// Posts { type: 'out' | 'err', bytes }, then one of { type: 'wait', place,
// final } (place: where it waits, see waitingPlace; final: whether this is
// the closing wait for Enter, as the program's console marks it),
// { type: 'exit', status } or { type: 'abort', reason }.

/* global stackSave, stackAlloc, stackRestore, UTF8ToString, convertFrameToPC, _vehicules_source_line,
   _vehicules_function_name -- the glue script's, once it runs */

// Where the program waits for a line: the frames of the read that found
// none, innermost first, each { name, file, line }, by the failure report's
// own lookups in the glue (the running module's name section and line
// table). A frame the table cannot place is left out: with no table,
// nothing is said.
Error.stackTraceLimit = 64;
const NameSize = 512;
function waitingPlace() {
  try {
    const frames = new Error().stack.split('\n').filter((frame) => frame.includes('wasm-function['));
    const top = stackSave();
    const buffer = stackAlloc(NameSize);
    const place = [];
    for (const frame of frames) {
      const pc = convertFrameToPC(frame);
      const line = _vehicules_source_line(pc, buffer, NameSize);
      if (line < 0) continue;
      const file = UTF8ToString(buffer);
      _vehicules_function_name(pc, buffer, NameSize);
      place.push({ name: UTF8ToString(buffer), file, line });
    }
    stackRestore(top);
    return place;
  } catch {
    return [];
  }
}

// Output is handed to the page in batches: a message per write statement
// would cost more than the program's work. A batch goes when it is full, when
// the frame it was begun in has passed, and before the run waits or ends.
const BatchSize = 65536;
const BatchTime = 16;

function outputStream(type, shown) {
  const batch = new Uint8Array(BatchSize);
  let count = 0;
  let skip = shown;
  return {
    put(bytes) {
      let from = Math.min(skip, bytes.length);
      skip -= from;
      while (from < bytes.length) {
        if (count === BatchSize) this.flush();
        const taken = Math.min(BatchSize - count, bytes.length - from);
        batch.set(bytes.subarray(from, from + taken), count);
        count += taken;
        from += taken;
      }
    },
    flush() {
      if (count === 0) return;
      postMessage({ type, bytes: batch.slice(0, count) });
      count = 0;
    },
  };
}

self.onmessage = (event) => {
  const { glue, binary, module, input, ends, shown } = event.data;
  const out = outputStream('out', shown.out);
  const err = outputStream('err', shown.err);
  let batchStart = performance.now();
  let position = 0;
  let end = 0; // the next entry of `ends`
  let offsets = null;
  let closing = false; // the reads are the closing wait for Enter
  const flush = () => {
    out.flush();
    err.flush();
    batchStart = performance.now();
  };

  const terminal = {
    // A read takes what is left before the next end of input, up to its size;
    // at an end it takes nothing (the program's end of input), once.
    read(into) {
      const limit = end < ends.length ? ends[end] : input.length;
      if (position === limit) {
        if (end < ends.length) {
          ++end;
          return 0;
        }
        flush();
        postMessage({ type: 'wait', place: waitingPlace(), final: closing });
        throw 'unwind';
      }
      const count = Math.min(into.length, limit - position);
      into.set(input.subarray(position, position + count));
      position += count;
      return count;
    },
    closingWait(mark) {
      closing = mark;
    },
    write(descriptor, bytes) {
      (descriptor === 2 ? err : out).put(bytes);
      if (performance.now() - batchStart >= BatchTime) flush();
      return bytes.length;
    },
  };

  self.Module = {
    // The bytes the page fetched once: the failure report reads its line
    // table from the very module that runs, whatever the server has since.
    wasmBinary: binary,
    // The module compiled once by the page is instantiated here, not
    // compiled again; the glue's map of function offsets (for the report's
    // names) is made from the same bytes.
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module), (error) => {
        postMessage({ type: 'abort', reason: String(error) });
      });
      return {};
    },
    // Read (and copied back) while the glue script runs, which defines
    // WasmOffsetConverter.
    get wasmOffsetData() {
      // eslint-disable-next-line no-undef
      offsets ??= new WasmOffsetConverter(new Uint8Array(binary), module);
      return offsets;
    },
    set wasmOffsetData(value) {
      offsets = value;
    },
    vehiculesTerminal: terminal,
    onExit: (status) => {
      flush();
      postMessage({ type: 'exit', status });
    },
    onAbort: (reason) => {
      flush();
      postMessage({ type: 'abort', reason: String(reason) });
    },
  };
  try {
    importScripts(glue);
  } catch (error) {
    postMessage({ type: 'abort', reason: String(error) });
  }
};
