// The page's service worker, where the browser allows one (https, or the
// machine's own loopback address): it keeps a copy of the site, so that a
// reload works, and the page's runs start, with no server at all.
//
// Each request still goes to the network first, so that a class always
// gets the files as they are now; the copy answers only when the network
// does not. The page tells this worker, once it has everything, which
// addresses it loaded (offline.js), and those are copied at once: the copy
// holds the whole page from the first visit, not only what was asked again.
// The page itself, whatever its query, is kept under the scope's address.
// The page names each file it loads with its content's digest (NAME?v=...):
// such an address is copied from the browser's HTTP cache where it is
// there (any other is asked of the server again), and the copies of the
// same file under another digest, which no page of the site asks for any
// more, are dropped.
const Name = 'vehicules';
// The query parameter that carries a file's digest (digest.mjs's Version,
// which this worker, no module, cannot import).
const Version = 'v';

self.addEventListener('install', () => self.skipWaiting());
self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

function key(request) {
  return request.mode === 'navigate' ? self.registration.scope : request.url;
}

async function answer(request) {
  const cache = await caches.open(Name);
  try {
    const response = await fetch(request);
    if (response.ok) await cache.put(key(request), response.clone());
    return response;
  } catch (error) {
    const kept = await cache.match(key(request));
    if (kept !== undefined) return kept;
    throw error;
  }
}

self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(answer(request));
});

// Whether `address` names its file by its content's digest: then no other
// content is ever served under it, and the HTTP cache's copy is as good as
// the server's. Any other address is asked of the server again.
function named(address) {
  return new URL(address, self.location.href).searchParams.has(Version);
}

// A message is the list of addresses to keep; the answer says how many
// could be kept.
async function keep(addresses) {
  const cache = await caches.open(Name);
  const done = await Promise.all(addresses.map(async (address) => {
    try {
      const response = await fetch(address, { cache: named(address) ? 'default' : 'no-cache' });
      if (!response.ok) return false;
      await cache.put(address, response);
      return true;
    } catch {
      return false;
    }
  }));
  await forgetOthers(cache, addresses.filter((_, index) => done[index]));
  return done.filter(Boolean).length;
}

// Drops from `cache` each address of the same path as one of `addresses`
// (just kept) but with another query: an earlier version of that file.
async function forgetOthers(cache, addresses) {
  const kept = new Set(addresses.map((address) => new URL(address, self.location.href).href));
  const paths = new Set([...kept].map((address) => new URL(address).pathname));
  for (const request of await cache.keys()) {
    const url = new URL(request.url);
    if (paths.has(url.pathname) && !kept.has(url.href)) await cache.delete(request);
  }
}

self.addEventListener('message', (event) => {
  event.waitUntil(keep(event.data).then((count) => event.source?.postMessage({ kept: count, of: event.data.length })));
});
