// Serves a built site (build-web/site) over HTTP for a browser on this
// machine or, with --host 0.0.0.0, on the same network.
//
//   node scripts/web-serve.mjs SITE_DIR [--host 127.0.0.1] [--port 0]
//
// Port 0 takes a free port. The first line printed is
//   web: serving SITE_DIR at http://HOST:PORT/
// Text, scripts and the .wasm go out gzipped to browsers that take it
// (compressed once, kept in memory); pictures and sounds as they are.
import http from "node:http";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";

const args = process.argv.slice(2);
const root = path.resolve(args[0] || "build-web/site");
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const host = option("--host", "127.0.0.1");
const port = Number(option("--port", "0"));

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8", ".json": "application/json", ".webmanifest": "application/manifest+json",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".png": "image/png", ".jpg": "image/jpeg",
  ".ogg": "audio/ogg", ".wav": "audio/wav", ".txt": "text/plain; charset=utf-8", ".svg": "image/svg+xml",
  ".ico": "image/x-icon",
};
// (assets.data holds JPEG, PNG and Ogg: gzip would gain 2 %.)
const compressible = new Set([".html", ".js", ".mjs", ".css", ".json", ".webmanifest", ".wasm", ".txt", ".svg"]);
const gzipped = new Map();   // file -> {mtimeMs, body}; kept only when it saves a tenth or more

function compressed(file, st) {
  let cached = gzipped.get(file);
  if (!cached || cached.mtimeMs !== st.mtimeMs) {
    const raw = fs.readFileSync(file);
    const body = zlib.gzipSync(raw, { level: 9 });
    cached = { mtimeMs: st.mtimeMs, body: body.length < raw.length * 0.9 ? body : null };
    gzipped.set(file, cached);
  }
  return cached;
}

function send(req, res) {
  let url;
  try {
    url = new URL(req.url, "http://localhost");
  } catch {
    res.writeHead(400).end();
    return;
  }
  let rel = decodeURIComponent(url.pathname);
  if (rel.endsWith("/")) rel += "index.html";
  const file = path.resolve(root, "." + rel);
  if (!file.startsWith(root + path.sep) && file !== root) {
    res.writeHead(403).end();
    return;
  }
  fs.stat(file, (err, st) => {
    if (err || !st.isFile()) {
      res.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
      return;
    }
    const ext = path.extname(file).toLowerCase();
    const headers = {
      "Content-Type": types[ext] || "application/octet-stream",
      // The page and the service worker are looked at again on every visit.
      "Cache-Control": ext === ".html" || path.basename(file) === "sw.js" ? "no-cache" : "max-age=300",
    };
    const acceptsGzip = /\bgzip\b/.test(req.headers["accept-encoding"] || "");
    if (acceptsGzip && compressible.has(ext)) {
      const cached = compressed(file, st);
      if (cached.body) {
        headers["Content-Encoding"] = "gzip";
        headers["Content-Length"] = cached.body.length;
        headers["Vary"] = "Accept-Encoding";
        res.writeHead(200, headers);
        res.end(req.method === "HEAD" ? undefined : cached.body);
        return;
      }
    }
    headers["Content-Length"] = st.size;
    res.writeHead(200, headers);
    if (req.method === "HEAD") res.end();
    else fs.createReadStream(file).pipe(res);
  });
}

// Compressed once before the first visitor, so the first visit is not slower.
for (const name of fs.readdirSync(root)) {
  const file = path.join(root, name);
  const st = fs.statSync(file);
  if (st.isFile() && compressible.has(path.extname(file).toLowerCase())) compressed(file, st);
}

const server = http.createServer(send);
server.listen(port, host, () => {
  const actual = server.address().port;
  console.log(`web: serving ${path.relative(process.cwd(), root) || root} at http://${host === "0.0.0.0" ? "127.0.0.1" : host}:${actual}/`);
  if (host === "0.0.0.0") {
    for (const list of Object.values(os.networkInterfaces()))
      for (const a of list || [])
        if (a.family === "IPv4" && !a.internal) console.log(`web: on the network: http://${a.address}:${actual}/`);
  }
  console.log("web: Ctrl+C stops it");
});
