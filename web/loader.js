// The files a run needs, fetched once for the page's whole life and kept:
// the worker script and, for each program, its glue script (both as blob
// addresses, which a worker loads from memory) and its module, as bytes and
// compiled once. After that no run asks the network for anything, so a
// server that stops or a network that drops does not stop the class.
//
// A fetch that fails is not kept: the next run asks again. The failures are
// errors whose message says in French what went wrong.
//
// Each file is asked for at the address the page's import map gives it, the
// name with its content's digest (stamp_page.mjs), which the HTTP cache may
// keep for good; with no map (a browser without them), at its plain name.

const kept = new Map();
// The programs whose files are all kept.
const ready = new Set();

class LoadError extends Error {}

async function fetched(name, as) {
  let response;
  try {
    response = await fetch(import.meta.resolve?.(`./${name}`) ?? name);
  } catch {
    throw new LoadError(`le serveur ne répond pas (${name})`);
  }
  if (!response.ok) throw new LoadError(`le serveur répond ${response.status} pour ${name}`);
  try {
    return await response[as]();
  } catch {
    throw new LoadError(`la réception de ${name} a été coupée`);
  }
}

async function scriptAddress(name) {
  const text = await fetched(name, 'text');
  return URL.createObjectURL(new Blob([text], { type: 'text/javascript' }));
}

async function compiled(name) {
  const binary = await fetched(name, 'arrayBuffer');
  try {
    return { binary, module: await WebAssembly.compile(binary) };
  } catch {
    throw new LoadError(`${name} n’est pas un module WebAssembly valide`);
  }
}

// Resolves `key` by `load()` once; a rejection is forgotten so that the
// next call tries again.
function once(key, load) {
  if (!kept.has(key)) {
    const promise = load();
    kept.set(key, promise);
    promise.catch(() => kept.delete(key));
  }
  return kept.get(key);
}

// Resolves to what a run of `program` is started with: { worker (the
// worker script's address), glue (the glue script's address), binary (the
// module's bytes), module (the compiled WebAssembly.Module) }.
export async function programFiles(program) {
  const [worker, glue, { binary, module }] = await Promise.all([
    once('worker.js', () => scriptAddress('worker.js')),
    once(`${program}.js`, () => scriptAddress(`${program}.js`)),
    once(`${program}.wasm`, () => compiled(`${program}.wasm`)),
  ]);
  ready.add(program);
  return { worker, glue, binary, module };
}

// Whether programFiles(program) has all it needs without the network.
export function isReady(program) {
  return ready.has(program);
}

// Fetches each of `programs` in turn, quietly, so that switching to
// another one needs no network either.
export async function keepAll(programs) {
  for (const program of programs) await programFiles(program).catch(() => {});
}

// The French reason why a run could not start, from what programFiles or
// the worker threw.
export function startFailure(error) {
  return error instanceof LoadError ? error.message : `erreur du navigateur (${error?.message ?? error})`;
}
