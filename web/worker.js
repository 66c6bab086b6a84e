// Runs one program in a Web Worker, where its blocking reads can wait
// (Atomics.wait) while the page goes on. Started by one message naming the
// program and the two shared buffers of the terminal (the protocol is in
// platform_wasm.js); reports the end of the run, or a failure to start, back
// to the page.
self.onmessage = async (event) => {
  const { program, control, data } = event.data;
  self.Module = {
    vehiculesTerminal: { control: new Int32Array(control), data: new Uint8Array(data) },
    onExit: (status) => postMessage({ type: 'exit', status }),
    onAbort: (reason) => postMessage({ type: 'abort', reason: String(reason) }),
  };
  try {
    // The module's bytes are kept: the failure report reads its line table
    // from the very module that runs, whatever the server has since.
    const response = await fetch(`${program}.wasm`);
    if (!response.ok) throw new Error(`${program}.wasm: ${response.status}`);
    self.Module.wasmBinary = new Uint8Array(await response.arrayBuffer());
    importScripts(`${program}.js`);
  } catch (error) {
    postMessage({ type: 'abort', reason: String(error) });
  }
};
