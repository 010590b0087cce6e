// Serves a built site (build-web/site) over HTTP for a browser on this
// machine or, with --host 0.0.0.0, on the same network.
//
//   node scripts/web-serve.mjs SITE_DIR [--host 127.0.0.1] [--port 0]
//
// Port 0 takes a free port. The first line printed is
//   web: serving SITE_DIR at http://HOST:PORT/
// Text, scripts and the .wasm go out gzipped to browsers that take it
// (compressed once, kept in memory); pictures and sounds as they are. Every
// answer carries an ETag and Last-Modified and is revalidated on each use
// (no-cache), so a rebuilt site is never mixed with an older one and an
// unchanged file costs a 304 with no body. With --lan the address is also
// printed as a QR code for a phone's camera (when Debian's qrencode is there).
import { spawnSync } from "node:child_process";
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

// The validators of a file as sent (the gzipped body has a tag of its own).
function validators(st, gzip) {
  return {
    etag: `"${st.size.toString(16)}-${Math.trunc(st.mtimeMs).toString(16)}${gzip ? "-gz" : ""}"`,
    lastModified: new Date(Math.trunc(st.mtimeMs / 1000) * 1000).toUTCString(),
  };
}

// Whether a conditional request may be answered 304: If-None-Match decides
// when present (a list, or *), else If-Modified-Since.
function notModified(req, tag, st) {
  if (req.method !== "GET" && req.method !== "HEAD") return false;
  const none = req.headers["if-none-match"];
  if (none !== undefined) {
    return none.split(",").map((t) => t.trim().replace(/^W\//, "")).some((t) => t === "*" || t === tag.etag);
  }
  const since = Date.parse(req.headers["if-modified-since"] || "");
  return Number.isFinite(since) && Math.trunc(st.mtimeMs / 1000) * 1000 <= since;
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
    const acceptsGzip = /\bgzip\b/.test(req.headers["accept-encoding"] || "");
    const cached = acceptsGzip && compressible.has(ext) ? compressed(file, st) : null;
    const gzip = !!(cached && cached.body);
    const tag = validators(st, gzip);
    const headers = {
      "Content-Type": types[ext] || "application/octet-stream",
      "Cache-Control": "no-cache",
      ETag: tag.etag,
      "Last-Modified": tag.lastModified,
    };
    if (compressible.has(ext)) headers["Vary"] = "Accept-Encoding";
    if (notModified(req, tag, st)) {
      delete headers["Content-Type"];
      res.writeHead(304, headers).end();
      return;
    }
    if (gzip) {
      headers["Content-Encoding"] = "gzip";
      headers["Content-Length"] = cached.body.length;
      res.writeHead(200, headers);
      res.end(req.method === "HEAD" ? undefined : cached.body);
      return;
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

// The address as a QR code in the terminal, for a phone on the same network.
function printQr(url) {
  const qr = spawnSync("qrencode", ["-t", "UTF8", "-m", "2", url], { encoding: "utf8" });
  if (qr.error || qr.status !== 0) {
    console.log("web: (install qrencode to see the address as a QR code: apt-get install qrencode)");
    return;
  }
  console.log(`web: scan with the phone's camera to open ${url}`);
  process.stdout.write(qr.stdout);
}

const server = http.createServer(send);
server.listen(port, host, () => {
  const actual = server.address().port;
  console.log(`web: serving ${path.relative(process.cwd(), root) || root} at http://${host === "0.0.0.0" ? "127.0.0.1" : host}:${actual}/`);
  if (host === "0.0.0.0") {
    for (const list of Object.values(os.networkInterfaces()))
      for (const a of list || [])
        if (a.family === "IPv4" && !a.internal) {
          console.log(`web: on the network: http://${a.address}:${actual}/`);
          printQr(`http://${a.address}:${actual}/`);
        }
  }
  console.log("web: Ctrl+C stops it");
});
