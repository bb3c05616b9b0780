// Registers the service worker that keeps the site for offline use, and tells the player when a
// newer version of the page has replaced the one kept.
export function keepOffline(say) {
  if (!('serviceWorker' in navigator)) return;
  const hadOne = Boolean(navigator.serviceWorker.controller);
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (hadOne) say();
  });
  navigator.serviceWorker.register('service-worker.js').catch(() => {
    // Served without a secure context (or a file: address): the page works, only not offline.
  });
}
