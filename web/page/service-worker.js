// Keeps the whole site, by version: a new version is fetched whole on the next visit, takes over
// at once and removes the one before. Every request is answered from the kept copy when it has it.
const VERSION = '@ENHANCE_WEB_VERSION@';
const CACHE = `enhance-sim-${VERSION}`;
const FILES = ['./', 'index.html', 'page.css', 'page_ground.css', 'page.js', 'form.js',
  'address.js', 'language.js', 'offline.js', 'request.js', 'worker.js', 'load-module.js', 'enhance.js', 'enhance.wasm', 'enhance-kernel.wasm',
  'manifest.webmanifest', 'icon.svg', 'icon-180.png', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  // The page's address carries the question: any query opens the same page.
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(event.request, { ignoreSearch: event.request.mode === 'navigate' }))
    .then((kept) => kept || fetch(event.request)));
});
