// Runs one program in a Web Worker, where its blocking reads can wait
// (Atomics.wait) while the page goes on. Started by one message naming the
// program and the two shared buffers of the terminal (the protocol is in
// platform_wasm.js); reports the end of the run, or a failure to start, back
// to the page.
self.onmessage = (event) => {
  const { program, control, data } = event.data;
  self.Module = {
    vehiculesTerminal: { control: new Int32Array(control), data: new Uint8Array(data) },
    onExit: (status) => postMessage({ type: 'exit', status }),
    onAbort: (reason) => postMessage({ type: 'abort', reason: String(reason) }),
  };
  try {
    importScripts(`${program}.js`);
  } catch (error) {
    postMessage({ type: 'abort', reason: String(error) });
  }
};
