// The offline copy: every file of one build in a cache named after the
// build, served from there first, so a phone plays with no network and never
// mixes the files of two builds. A new build brings a new copy of this file
// (its name below changes), which fetches the new files, then drops the old.
const CACHE = 'cellblock-@BUILD_ID@';
const FILES = ['./', 'index.html', 'cellblock.js', 'cellblock.wasm', 'cellblock.data', 'manifest.webmanifest',
               'icon.svg'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('cellblock-') && n !== CACHE)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page's address carries ?script= and ?seed=: the page is the same file.
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(request)));
});
