// Makes the built site installable and playable offline:
//   node tools/webapp/offline.mjs SITE_DIR
// writes SITE_DIR/manifest.webmanifest (name, icons, full screen, landscape,
// colours) and SITE_DIR/sw.js (the service worker, from tools/webapp/sw.js,
// with the list of the site's files and a cache name keyed by a hash of
// them), and checks that index.html links the manifest and registers the
// worker. Run it after everything else is in SITE_DIR.
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync, readdirSync, statSync, existsSync } from 'node:fs';
import { join, relative, dirname, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const site = process.argv[2];
if (!site || !existsSync(join(site, 'index.html'))) {
    console.error('usage: node tools/webapp/offline.mjs SITE_DIR (a folder with index.html)');
    process.exit(2);
}

// --- The icons: the art baker's, wherever the site keeps its pictures.
const sizes = [16, 32, 48, 64, 128, 192, 256, 512];
function findIcon(n) {
    for (const d of ['icons', 'assets/images', 'images', '.']) if (existsSync(join(site, d, `icon_${n}.png`))) return `${d}/icon_${n}.png`;
    return null;
}
const icons = sizes.map((n) => ({ n, src: findIcon(n) })).filter((i) => i.src);
if (!icons.some((i) => i.n === 192) || !icons.some((i) => i.n === 512)) {
    console.error(`offline: the site has no icon_192.png and icon_512.png (looked in icons/, assets/images/, images/)`);
    process.exit(1);
}

const manifest = {
    name: 'Broadside',
    short_name: 'Broadside',
    description: 'A pirate marble shooter: aim the cannons, burst the chains before they reach the hole.',
    start_url: './',
    scope: './',
    id: './',
    display: 'fullscreen',
    orientation: 'landscape',
    theme_color: '#0b2540',
    background_color: '#082038',
    icons: icons.map((i) => ({ src: i.src.replace(/^\.\//, ''), sizes: `${i.n}x${i.n}`, type: 'image/png', purpose: 'any' })),
};
writeFileSync(join(site, 'manifest.webmanifest'), `${JSON.stringify(manifest, null, 2)}\n`);

// --- The files of the build, the worker itself and precompressed copies left out.
function walk(dir, out) {
    for (const name of readdirSync(dir).sort()) {
        const p = join(dir, name);
        if (statSync(p).isDirectory()) walk(p, out);
        else out.push(relative(site, p).split(sep).join('/'));
    }
    return out;
}
const files = walk(site, []).filter((f) => f !== 'sw.js' && !f.endsWith('.gz') && !f.endsWith('.map'));
const hash = createHash('sha256');
for (const f of files) {
    hash.update(f);
    hash.update(readFileSync(join(site, f)));
}
hash.update(readFileSync(join(here, 'sw.js')));
const build = hash.digest('hex').slice(0, 16);
// The page's address ('./') stands for index.html. The manifest's larger
// icons are fetched by the browser when it installs the game, online; only
// the ones the page itself links are kept for playing offline.
const pageHtml = readFileSync(join(site, 'index.html'), 'utf8');
const manifestOnly = (f) => /^icons\/icon_\d+\.png$/.test(f) && !pageHtml.includes(f);
const list = ['./', ...files.filter((f) => f !== 'index.html' && !manifestOnly(f))];
const sw = readFileSync(join(here, 'sw.js'), 'utf8').replace('@BUILD@', build).replace('@FILES@', JSON.stringify(list));
writeFileSync(join(site, 'sw.js'), sw);

// --- The page must link both.
const html = readFileSync(join(site, 'index.html'), 'utf8');
const missing = [];
if (!/rel=["']?manifest/.test(html)) missing.push('<link rel="manifest" href="manifest.webmanifest">');
if (!/serviceWorker/.test(html) && !files.some((f) => f.endsWith('.js') && /serviceWorker\.register/.test(readFileSync(join(site, f), 'utf8'))))
    missing.push("navigator.serviceWorker.register('sw.js')");
if (missing.length) {
    console.error(`offline: index.html lacks ${missing.join(' and ')}`);
    process.exit(1);
}
let bytes = 0;
for (const f of files) bytes += statSync(join(site, f)).size;
console.log(`offline: build ${build}, ${list.length} files (${(bytes / 1048576).toFixed(1)} MB) cached by sw.js; manifest with ${icons.length} icons`);
