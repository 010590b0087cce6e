// A static file server on 127.0.0.1 and a free port, for the site and the
// test data. Text, scripts, the .wasm and the packed assets go out gzipped to
// a browser that takes gzip, when that saves a tenth or more (as
// scripts/web-serve.mjs sends them, so the download figures are a real
// server's); every
// response says no-cache (revalidated by ETag), so what the page keeps
// offline is its own service worker's doing. Counts what it served, by path.
import { createServer } from 'node:http';
import { readFileSync, statSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { extname, join, normalize, sep } from 'node:path';

const compressible = new Set(['.html', '.js', '.mjs', '.css', '.json', '.webmanifest', '.wasm', '.txt', '.data']);
const gzipped = new Map();   // file -> { mtimeMs, body } (null body: not worth it)
function gzipOf(file, st) {
    const had = gzipped.get(file);
    if (had && had.mtimeMs === st.mtimeMs) return had.body;
    const raw = readFileSync(file);
    const z = gzipSync(raw, { level: 6 });
    const body = z.length <= raw.length * 0.9 ? z : null;
    gzipped.set(file, { mtimeMs: st.mtimeMs, body });
    return body;
}

const types = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
    '.png': 'image/png', '.ogg': 'audio/ogg', '.wav': 'audio/wav', '.txt': 'text/plain; charset=utf-8',
    '.data': 'application/octet-stream', '.css': 'text/css; charset=utf-8', '.ico': 'image/x-icon',
};

// `mounts`: URL prefix -> folder, e.g. { '/': site, '/testdata/': data }
// (read at every request: a test may point a prefix elsewhere).
export async function serve(mounts) {
    const served = [];
    const server = createServer((req, res) => {
        const url = new URL(req.url, 'http://x');
        let path = decodeURIComponent(url.pathname);
        const prefix = Object.keys(mounts).sort((a, b) => b.length - a.length).find((p) => path.startsWith(p));
        if (!prefix) { res.writeHead(404).end(); return; }
        let rel = path.slice(prefix.length);
        if (rel === '' || rel.endsWith('/')) rel += 'index.html';
        const root = normalize(mounts[prefix]);
        const file = normalize(join(root, rel));
        if (!file.startsWith(root + sep) && file !== root) { res.writeHead(403).end(); return; }
        let st;
        try { st = statSync(file); } catch { st = null; }
        if (!st || !st.isFile()) {
            served.push({ path, status: 404, bytes: 0 });
            res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
            return;
        }
        const ext = extname(file).toLowerCase();
        const z = /\bgzip\b/.test(req.headers['accept-encoding'] || '') && compressible.has(ext) ? gzipOf(file, st) : null;
        // Revalidation as a plain web server answers it: unchanged files cost a 304.
        const etag = `"${st.size.toString(16)}-${Math.trunc(st.mtimeMs).toString(16)}${z ? '-gz' : ''}"`;
        if (req.headers['if-none-match'] === etag) {
            served.push({ path, status: 304, bytes: 0, raw: 0 });
            res.writeHead(304, { ETag: etag, 'Cache-Control': 'no-cache' }).end();
            return;
        }
        const body = z || readFileSync(file);
        const headers = { 'Content-Type': types[ext] || 'application/octet-stream', 'Content-Length': body.length,
            'Cache-Control': 'no-cache', ETag: etag, Vary: 'Accept-Encoding' };
        if (z) headers['Content-Encoding'] = 'gzip';
        served.push({ path, status: 200, bytes: body.length, raw: st.size, gzip: !!z });
        res.writeHead(200, headers);
        res.end(req.method === 'HEAD' ? undefined : body);
    });
    await new Promise((r) => server.listen(0, '127.0.0.1', r));
    const { port } = server.address();
    return {
        origin: `http://127.0.0.1:${port}`,
        served,
        close: () => new Promise((r) => { server.closeAllConnections?.(); server.close(r); }),
    };
}
