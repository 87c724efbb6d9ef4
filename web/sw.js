// The page's service worker: every file of the game is kept in the cache, so the page starts with no
// network at all. While online, a request goes to the network first (a new build is picked up at once) and
// refreshes the cache; offline, the cached copy answers.
const CACHE = 'toyshop';
const FILES = ['./', 'index.html', 'toyshop.js', 'toyshop.wasm', 'toyshop.data', 'manifest.webmanifest',
               'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    try {
      const response = await fetch(request);
      if (response.ok) await cache.put(request, response.clone());
      return response;
    } catch (offline) {
      // The query only says how to play (a new game, the autopilot): the same files answer.
      const cached = await cache.match(request, {ignoreSearch: true});
      if (cached) return cached;
      throw offline;
    }
  })());
});
