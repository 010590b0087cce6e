// Installable and offline: the page links a web app manifest that names the
// game, its icons, full screen and landscape; its service worker stores the
// whole build on the first visit, and with the network gone (the browser
// offline and the server stopped) the page opens again from the worker,
// shows the menu, and a mouse click on play leads to the map.
//
//   node --experimental-websocket tests/web/offline.test.mjs SITE_DIR
import { existsSync, readFileSync, cpSync, mkdtempSync, rmSync, appendFileSync } from 'node:fs';
import { spawnSync } from 'node:child_process';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { Browser, skip, sleep } from './lib/browser.mjs';
import { serve } from './lib/serve.mjs';
import { Picture, rgb } from './lib/picture.mjs';
import * as game from './lib/game.mjs';
import { Run } from './lib/run.mjs';

const site = process.argv[2];
if (!site) {
    console.error('usage: offline.test.mjs SITE_DIR');
    process.exit(2);
}
const W = 844, H = 390;
const run = new Run('offline');
const mounts = { '/': site };
const server = await serve(mounts);
const buildName = (dir) => readFileSync(join(dir, 'sw.js'), 'utf8').match(/const BUILD = '([0-9a-f]+)'/)?.[1];
let next = null;   // a copy of the site as the next build
const browser = await Browser.launch();
if (!browser) {
    await server.close();
    skip(`Chromium cannot start here (${Browser.whyNot}); the browser tests need /usr/bin/chromium (scripts/install-deps.sh web)`);
}
let page;
try {
    page = await browser.newPage();
    await page.emulatePhone(W, H);

    await run.step('the manifest', async () => {
        const file = join(site, 'manifest.webmanifest');
        run.check(existsSync(file), 'manifest.webmanifest is in the site');
        const m = JSON.parse(readFileSync(file, 'utf8'));
        run.check(m.name === 'Broadside', 'named Broadside', m.name);
        run.check(m.display === 'fullscreen', 'full screen', m.display);
        run.check(m.orientation === 'landscape', 'landscape', m.orientation);
        run.check(/^#[0-9a-f]{6}$/i.test(m.theme_color || '') && /^#[0-9a-f]{6}$/i.test(m.background_color || ''), 'theme and background colours');
        for (const n of [192, 512]) {
            const icon = (m.icons || []).find((i) => i.sizes === `${n}x${n}`);
            run.check(!!icon && existsSync(join(site, icon.src)), `a ${n} x ${n} icon that exists`, JSON.stringify(icon));
            if (icon && existsSync(join(site, icon.src))) {
                const pic = Picture.load(join(site, icon.src));
                run.check(pic.w === n && pic.h === n, `icon_${n} is ${n} x ${n}`, `${pic.w}x${pic.h}`);
            }
        }
        // The browser reads it as the page's manifest.
        await page.navigate(`${server.origin}/`);
        const r = await page.send('Page.getAppManifest', {});
        run.check(r.url?.endsWith('manifest.webmanifest') && !(r.errors || []).length, 'the page links it and Chromium parses it without errors',
            JSON.stringify(r.errors));
    });

    let cached = 0;
    await run.step('the first visit stores the game', async () => {
        await page.waitForLine(game.line.menu, 20000);
        // The worker installs (storing every file), activates and takes the page.
        await page.waitFor('navigator.serviceWorker.controller !== null', 60000, 200);
        cached = await page.evaluate(`(async () => { const k = (await caches.keys()).filter((n) => n.startsWith('broadside-'));
            if (k.length !== 1) return -k.length; return (await (await caches.open(k[0])).keys()).length; })()`);
        const list = JSON.parse(readFileSync(join(site, 'sw.js'), 'utf8').match(/const FILES = (\[.*\]);/)[1]);
        run.check(cached === list.length, `one cache, named after the build, with all ${list.length} files`, `${cached}`);
    });

    await run.step('a new build replaces the stored one', async () => {
        // The next build: the same site with one file changed, its worker written again.
        next = mkdtempSync(join(tmpdir(), 'broadside-next-site-'));
        cpSync(site, next, { recursive: true });
        appendFileSync(join(next, 'index.html'), '<!-- the next build -->\n');
        const here = dirname(fileURLToPath(import.meta.url));
        const r = spawnSync(process.execPath, [join(here, '..', '..', 'tools', 'webapp', 'offline.mjs'), next], { encoding: 'utf8' });
        run.check(r.status === 0, 'offline.mjs writes the next build\'s worker', r.stderr);
        const a = buildName(site), b = buildName(next);
        run.check(a && b && a !== b, 'the cache name follows the build', `${a} ${b}`);
        mounts['/'] = next;
        const from = page.lines.length;
        await page.reload();
        await page.waitForLine(game.line.menu, 20000, from);
        const names = await page.waitFor(`(async () => { const k = (await caches.keys()).filter((n) => n.startsWith('broadside-'));
            return k.length === 1 && k[0] === 'broadside-${b}' ? k : null; })()`, 60000, 200).catch(() => null);
        run.check(!!names, 'the worker of the next build took over and dropped the old cache');
        const html = await page.evaluate(`(async () => (await (await caches.open('broadside-${b}')).match('./')).text())()`).catch(() => '');
        run.check(html.includes('the next build'), 'the stored page is the next build\'s');
    });

    await run.step('offline after the first visit', async () => {
        await page.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
        await server.close();
        const before = server.served.length;
        const from = page.lines.length;
        await page.reload();
        await page.waitForLine(game.line.menu, 20000, from);
        await sleep(800);
        const pic = new Picture(await page.screenshot(), 'offline-menu');
        run.save('offline-menu.png', await page.screenshot());
        run.check(game.menuShown(pic), 'the menu from the worker, with no network', `${rgb(pic.map(380, 300))}`);
        run.check(server.served.length === before, 'nothing reached the server');
        // A mouse works as well as a finger.
        const c = game.cssOf(W, H, game.kPlay);
        await page.click(c.x, c.y);
        await page.waitForLine(game.line.map, 10000, from);
        await sleep(600);
        const map = new Picture(await page.screenshot(), 'offline-map');
        run.save('offline-map.png', await page.screenshot());
        run.check(game.unlocked(map, game.kThumb[1]), 'a click on play: the map, offline');
        const errors = page.lines.slice(from).filter((l) => l.type === 'error' || /uncaught/.test(l.text));
        run.check(errors.length === 0, 'no errors on the console offline', errors.map((l) => l.text).join(' | '));
    });
} catch {
    // Reported by the step.
} finally {
    if (run.failures && page) console.log(page.lines.slice(-20).map((l) => `    ${l.text}`).join('\n'));
    await browser.close();
    await server.close().catch(() => {});
    if (next) rmSync(next, { recursive: true, force: true });
}
run.finish();
