// Broadside's service worker: keeps the game for play without a network.
// On install it stores every file of this build in a cache named after the
// build (the list and the name are written in by tools/webapp/offline.mjs);
// on activation it drops the caches of older builds. Pages of the game and
// their files come from the cache first; anything else (touch logs, pictures
// from other servers) goes to the network as usual.
'use strict';
const BUILD = '@BUILD@';
const CACHE = `broadside-${BUILD}`;
const FILES = @FILES@;

self.addEventListener('install', (event) => {
    event.waitUntil((async () => {
        const cache = await caches.open(CACHE);
        // The browser's own cache may answer (revalidated), so a file is
        // fetched again only when it changed.
        await cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' })));
        await self.skipWaiting();
    })());
});

self.addEventListener('activate', (event) => {
    event.waitUntil((async () => {
        for (const name of await caches.keys())
            if (name.startsWith('broadside-') && name !== CACHE) await caches.delete(name);
        await self.clients.claim();
    })());
});

const scope = new URL(self.registration.scope);
const own = new Set(FILES.map((f) => new URL(f, scope).pathname));

self.addEventListener('fetch', (event) => {
    const req = event.request;
    if (req.method !== 'GET') return;
    const url = new URL(req.url);
    if (url.origin !== scope.origin) return;
    // The page itself under any query (?seed=...), and the build's files.
    const page = req.mode === 'navigate' && url.pathname.startsWith(scope.pathname);
    if (!page && !own.has(url.pathname)) return;
    event.respondWith((async () => {
        const cache = await caches.open(CACHE);
        // The page is stored under the scope's own address ('./').
        const key = page ? scope.href : url.href;
        const hit = await cache.match(key, { ignoreSearch: true });
        if (hit) return hit;
        const res = await fetch(req);
        if (res.ok && !page) cache.put(req, res.clone()).catch(() => {});
        return res;
    })());
});
