// The game offline: every file of one version in a cache of its own, filled when the version
// installs. A page is served from one cache only, so it never mixes versions. A new version waits
// until the page, at its next start, asks it to take over (before any game file loads); then the
// old caches go.
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'yoink-' + VERSION;
const HASHED = /\.[0-9a-f]{12}\.(js|wasm|data)$/;

self.addEventListener('install', (event) => {
  // Past the browser's HTTP cache, which may hold another version's page or icons; the game's
  // files have their content's hash in their names, so the copy the page just loaded is this
  // version's and is not downloaded again.
  const request = (f) => new Request(f, HASHED.test(f) ? {} : { cache: 'reload' });
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES.map(request))));
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('yoink-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page under any query (?autoplay=3, ?lang=fr) is the one page.
  const key = request.mode === 'navigate' ? 'index.html' : request;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(key))
    .then((hit) => hit || fetch(request)));
});
