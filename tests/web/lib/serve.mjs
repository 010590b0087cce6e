// A static file server on 127.0.0.1 and a free port, for the site and the
// test data. Files are sent as they are (a precompressed NAME.gz is sent for
// NAME with Content-Encoding: gzip when the browser takes gzip); every
// response says no-cache (revalidated by ETag), so what the page keeps
// offline is its own service worker's doing. Counts what it served, by path.
import { createServer } from 'node:http';
import { createReadStream, statSync, existsSync } from 'node:fs';
import { extname, join, normalize, sep } from 'node:path';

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
        let send = file, encoding = null;
        const gz = `${file}.gz`;
        if (/\bgzip\b/.test(req.headers['accept-encoding'] || '') && existsSync(gz)) { send = gz; encoding = 'gzip'; }
        let st;
        try { st = statSync(send); } catch { st = null; }
        if (!st || !st.isFile()) {
            served.push({ path, status: 404, bytes: 0 });
            res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
            return;
        }
        // Revalidation as a plain web server answers it: unchanged files cost a 304.
        const etag = `"${st.size.toString(16)}-${Math.trunc(st.mtimeMs).toString(16)}${encoding ? '-gz' : ''}"`;
        if (req.headers['if-none-match'] === etag) {
            served.push({ path, status: 304, bytes: 0, encoding });
            res.writeHead(304, { ETag: etag, 'Cache-Control': 'no-cache' }).end();
            return;
        }
        const headers = { 'Content-Type': types[extname(file)] || 'application/octet-stream', 'Content-Length': st.size, 'Cache-Control': 'no-cache', ETag: etag };
        if (encoding) { headers['Content-Encoding'] = encoding; headers.Vary = 'Accept-Encoding'; }
        served.push({ path, status: 200, bytes: st.size, encoding });
        res.writeHead(200, headers);
        if (req.method === 'HEAD') res.end();
        else createReadStream(send).pipe(res);
    });
    await new Promise((r) => server.listen(0, '127.0.0.1', r));
    const { port } = server.address();
    return {
        origin: `http://127.0.0.1:${port}`,
        served,
        close: () => new Promise((r) => { server.closeAllConnections?.(); server.close(r); }),
    };
}
