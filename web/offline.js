// The page kept for use with no server, where the browser allows a service
// worker (sw.js): a secure context, that is https or this machine's own
// address. Elsewhere (a classroom's plain http address) the page has
// nothing to do here: once loaded it keeps what its runs need in memory
// (loader.js), and a reload needs the server. Nothing here fails.
let state = isSecureContext && 'serviceWorker' in navigator ? 'pending' : 'unavailable';

// 'unavailable', 'pending', 'kept' (the service worker holds the whole
// page) or 'failed'.
export function offlineState() {
  return state;
}

// Hands the service worker the addresses of everything the page has
// loaded so far (the page itself under its folder's address).
export async function keepOffline() {
  if (state !== 'pending') return;
  try {
    await navigator.serviceWorker.register('sw.js');
    const registration = await navigator.serviceWorker.ready;
    const here = new URL('./', location.href).href;
    const addresses = [here, ...performance.getEntriesByType('resource').map((entry) => entry.name)
      .filter((name) => name.startsWith(here) && !name.includes('sw.js'))];
    const answer = new Promise((resolve) => {
      navigator.serviceWorker.addEventListener('message', (event) => resolve(event.data), { once: true });
    });
    registration.active.postMessage([...new Set(addresses)]);
    const { kept, of } = await answer;
    state = kept === of ? 'kept' : 'failed';
  } catch {
    state = 'failed';
  }
}
