// The game's offline copy. The build lists every file of the site with a hash of its contents
// (scripts/web/build.sh writes them in place of the marker below). Installing fetches only the files
// whose hash the cache does not hold yet, so a new build downloads what changed and nothing else;
// the files are then served from the cache, with the headers they were served with (the page needs
// its cross-origin isolation offline too). Everything else, the game's requests to its server
// among them, goes to the network as usual.
'use strict';
const FILES = { /* site files */ };
const CACHE = 'grumb-site';

function keyOf(name) { return new URL(name + '?v=' + FILES[name], self.registration.scope).href; }

// The file of the site a request asks for, or null.
function fileOf(request) {
  if (request.method !== 'GET') return null;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const name = url.pathname.slice(scope.pathname.length) || 'index.html';
  return Object.prototype.hasOwnProperty.call(FILES, name) ? name : null;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await Promise.all(Object.keys(FILES).map(async (name) => {
      if (await cache.match(keyOf(name))) return;
      const response = await fetch(new URL(name, self.registration.scope), { cache: 'no-cache' });
      if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
      await cache.put(keyOf(name), response);
    }));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    const wanted = new Set(Object.keys(FILES).map(keyOf));
    for (const request of await cache.keys()) if (!wanted.has(request.url)) await cache.delete(request);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const name = fileOf(event.request);
  if (!name) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const cached = await cache.match(keyOf(name));
    if (cached) return cached;
    const response = await fetch(event.request);
    if (response.ok) await cache.put(keyOf(name), response.clone());
    return response;
  })());
});
