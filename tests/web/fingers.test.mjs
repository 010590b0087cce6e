// The game in headless Chromium as phones and a tablet, for fingers:
//   every control's touch area is at least 44 x 44 CSS pixels at 667 x 375,
//   measured from the page, and a touch at each edge of it goes to that
//   control (or to a neighbour whose art is nearer); a real tap at the edge
//   of the settings and pause buttons' areas (off their art) opens their windows;
//   with the safe-area insets of a notched phone every control's art lies
//   inside the safe area while the canvas fills the screen;
//   a sideways swipe flips the level-select map, one way and back, and
//   never starts the level it began on;
//   turning to portrait and back in a level opens the pause window;
//   a bad ?input= shows the "Run aground" screen with its reason;
//   no sound before the first touch (no AudioContext warning, no busy
//   channels), sound after it;
//   at pixel ratio 3 the canvas is drawn at ratio 2 unless ?resolution=full,
//   with the frame figures of both;
//   bytes on the wire through the project's own server (scripts/web-serve.mjs)
//   on a first visit (at most 12 MB) and a second one (near 0).
// Pictures of every stop are kept in the output folder ($BROADSIDE_WEB_OUT),
// with the figures in fingers-figures.json.
//
//   node --experimental-websocket tests/web/fingers.test.mjs SITE_DIR
import { spawn } from 'node:child_process';
import { createServer, connect } from 'node:net';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { Browser, skip, sleep, newProfile } from './lib/browser.mjs';
import { serve } from './lib/serve.mjs';
import { Picture } from './lib/picture.mjs';
import * as game from './lib/game.mjs';
import { Run } from './lib/run.mjs';

const site = process.argv[2];
if (!site) {
    console.error('usage: fingers.test.mjs SITE_DIR');
    process.exit(2);
}
const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '..', '..');
const data = join(here, '..', 'data');
const MB = 1048576;

// The project's server, started as scripts/web.sh --serve-only starts it,
// behind a proxy that counts the bytes it sends (headers and bodies).
async function projectServer() {
    const proc = spawn(process.execPath, [join(root, 'scripts', 'web-serve.mjs'), resolve(site), '--host', '127.0.0.1', '--port', '0'],
        { stdio: ['ignore', 'pipe', 'inherit'] });
    const port = await new Promise((ok, fail) => {
        let out = '';
        const timer = setTimeout(() => fail(new Error(`web-serve.mjs did not start: ${out}`)), 30000);
        proc.stdout.on('data', (d) => {
            out += d.toString();
            const m = out.match(/at http:\/\/127\.0\.0\.1:(\d+)\//);
            if (m) { clearTimeout(timer); ok(Number(m[1])); }
        });
        proc.on('exit', (code) => { clearTimeout(timer); fail(new Error(`web-serve.mjs ended (${code}): ${out}`)); });
    });
    const counter = { bytes: 0 };
    const sockets = new Set();
    const proxy = createServer((client) => {
        const up = connect(port, '127.0.0.1');
        sockets.add(client);
        sockets.add(up);
        up.on('data', (d) => { counter.bytes += d.length; client.write(d); });
        client.on('data', (d) => up.write(d));
        const end = () => { client.destroy(); up.destroy(); sockets.delete(client); sockets.delete(up); };
        up.on('close', end);
        client.on('close', end);
        up.on('error', end);
        client.on('error', end);
    });
    await new Promise((r) => proxy.listen(0, '127.0.0.1', r));
    return {
        origin: `http://127.0.0.1:${proxy.address().port}`,
        counter,
        close: async () => {
            for (const s of sockets) s.destroy();
            await new Promise((r) => proxy.close(r));
            proc.kill('SIGTERM');
        },
    };
}

const run = new Run('fingers');
const testServer = await serve({ '/': site, '/testdata/': data });
let project = null;
const browser = await Browser.launch({ profile: newProfile(), realSoundPolicy: true });
if (!browser) {
    await testServer.close();
    skip(`Chromium cannot start here (${Browser.whyNot}); the browser tests need /usr/bin/chromium (scripts/install-deps.sh web)`);
}
let page;
const warnings = [];

async function shot(name) {
    const png = await page.screenshot();
    run.save(`${name}.png`, png);
    return new Picture(png, `${name}.png`);
}
async function targets() {
    return JSON.parse(await page.evaluate('Module.UTF8ToString(Module._broadside_touch_targets())'));
}
async function targetAt(x, y) {
    return page.evaluate(`Module.UTF8ToString(Module._broadside_target_at(${x}, ${y}))`);
}
async function tapMap(p) {
    const c = game.cssOf(page.size.w, page.size.h, p);
    await page.tap(c.x, c.y);
}
async function seen(pattern, ms = 30000, from = 0) {
    return (await page.waitForLine(pattern, ms, from)).text;
}
// Waits until the controls' list has `name` (windows pop in first).
async function waitTarget(name, ms = 8000) {
    const end = Date.now() + ms;
    for (;;) {
        const t = await targets();
        const hit = t.find((c) => c.name === name);
        if (hit) return { hit, all: t };
        if (Date.now() > end) throw new Error(`no control ${name} within ${ms} ms: ${t.map((c) => c.name).join(', ')}`);
        await sleep(100);
    }
}
// The words drawn now and the cap height of their smallest letters (CSS px):
// at least 9 on the smallest phone. Letters that are art (the barrel's XXX)
// are left out; kStillSmall are pictures whose words have no room to grow
// in their twins yet (their figures are kept, and they must not shrink).
const kDecoration = new Set(['deco_barrel']);
const kStillSmall = new Set([]);
async function texts(where) {
    // At rest: the median of a second of samples (the current level's thumb
    // pulses for 0.2 s every 1.5 s).
    const samples = [];
    for (let k = 0; k < 7; ++k) {
        samples.push(JSON.parse(await page.evaluate('Module.UTF8ToString(Module._broadside_drawn_text())')));
        await sleep(150);
    }
    const all = samples[0].map((t) => {
        const seen = samples.map((list) => list.find((o) => o.texture === t.texture)?.capCss).filter((v) => v !== undefined).sort((a, b) => a - b);
        return { ...t, capCss: seen[Math.floor(seen.length / 2)] };
    });
    (run.figures.textCapHeights ||= {})[where] = Object.fromEntries(all.map((t) => [t.texture + (t.twin ? ' (phone twin)' : ''), t.capCss]));
    const words = all.filter((t) => !kDecoration.has(t.texture));
    const small = words.filter((t) => t.capCss < 9 && !kStillSmall.has(t.texture));
    run.check(words.length > 0 && small.length === 0, `${where}: no words below 9 CSS px of cap height`,
        small.map((t) => `${t.texture} ${t.capCss}`).join(', '));
    const shrunk = words.filter((t) => kStillSmall.has(t.texture) && t.capCss < 7.5);
    run.check(shrunk.length === 0, `${where}: the words still short of 9 px keep at least 7.5`, shrunk.map((t) => `${t.texture} ${t.capCss}`).join(', '));
    return all;
}
// The cap height (CSS px) of the smallest letters of `texture` the first
// time it is drawn within `ms` (a screen that shows only for a moment, as
// the loading panel between the map and a level), or undefined.
async function textWhenDrawn(texture, ms) {
    const end = Date.now() + ms;
    while (Date.now() < end) {
        const list = JSON.parse(await page.evaluate('Module.UTF8ToString(Module._broadside_drawn_text())'));
        const hit = list.find((t) => t.texture === texture);
        if (hit) return hit.capCss;
        await sleep(20);
    }
    return undefined;
}
// Every control of the screen: its touch area's size, and what a touch just
// inside each of its edges goes to. Measured in one turn of the page, so no
// frame (a thumb's pulse, a pop-in) comes between the boxes and the touches.
async function measure(where) {
    const rows = await page.evaluate(`(() => {
        const list = JSON.parse(Module.UTF8ToString(Module._broadside_touch_targets()));
        const at = (x, y) => Module.UTF8ToString(Module._broadside_target_at(x, y));
        const dist = (box, x, y) => Math.hypot(Math.max(box[0] - x, 0, x - box[2]), Math.max(box[1] - y, 0, y - box[3]));
        // Only what a finger can reach: a window covers the page's controls.
        const all = list.filter((c) => at((c.art[0] + c.art[2]) / 2, (c.art[1] + c.art[3]) / 2) === c.name);
        return all.map((c) => {
            const [l, t, r, b] = c.touch;
            const cx = (l + r) / 2, cy = (t + b) / 2;
            const answers = [[l + 1, cy], [r - 1, cy], [cx, t + 1], [cx, b - 1]].map(([x, y]) => {
                const got = at(x, y);
                // A neighbour may take it only when its own art is nearer.
                const n = all.find((o) => o.name === got);
                const fair = got === c.name || (!!n && dist(n.art, x, y) <= dist(c.art, x, y) + 0.5);
                return { x: Number(x.toFixed(1)), y: Number(y.toFixed(1)), got, fair };
            });
            return { name: c.name, touchW: Number((r - l).toFixed(1)), touchH: Number((b - t).toFixed(1)),
                artW: Number((c.art[2] - c.art[0]).toFixed(1)), artH: Number((c.art[3] - c.art[1]).toFixed(1)), answers };
        });
    })()`);
    run.check(rows.length > 0, `${where}: controls to measure`);
    for (const c of rows) {
        run.check(c.touchW >= 43.5 && c.touchH >= 43.5, `${where}: ${c.name}'s touch area is at least 44 x 44 CSS px`, `${c.touchW} x ${c.touchH}`);
        run.check(c.answers.every((a) => a.fair), `${where}: a touch at each edge of ${c.name}'s area goes to it`,
            JSON.stringify(c.answers.filter((a) => !a.fair)));
    }
    (run.figures.touchAreas ||= {})[where] = rows;
    return rows;
}

try {
    page = await browser.newPage();
    page.on('Log.entryAdded', (p) => { if (p.entry.level === 'warning' || p.entry.level === 'error') warnings.push(p.entry.text); });
    page.on('Runtime.consoleAPICalled', (p) => {
        if (p.type === 'warning') warnings.push((p.args || []).map((a) => a.value ?? a.description ?? '').join(' '));
    });

    // --- Bytes on the wire through the project's own server.
    await run.step('first and second visit through scripts/web-serve.mjs', async () => {
        project = await projectServer();
        await page.emulatePhone(844, 390, 3);
        project.counter.bytes = 0;
        await page.navigate(`${project.origin}/`);
        await seen(game.line.menu, 30000);
        await page.waitFor('navigator.serviceWorker && navigator.serviceWorker.controller !== null', 90000, 200);
        // The worker has stored the whole build.
        const files = JSON.parse(await page.evaluate(`fetch('sw.js').then((r) => r.text()).then((t) => JSON.stringify(JSON.parse(t.match(/const FILES = (\\[.*\\]);/)[1])))`));
        await page.waitFor(`(async () => { const k = (await caches.keys()).filter((n) => n.startsWith('broadside-'));
            return k.length === 1 && (await (await caches.open(k[0])).keys()).length === ${files.length}; })()`, 60000, 200);
        await sleep(1000);
        const first = project.counter.bytes;
        run.figures.firstVisitBytes = first;
        run.check(first <= 12 * MB, 'the first visit through the project\'s server is at most 12 MB', `${(first / MB).toFixed(2)} MB`);
        project.counter.bytes = 0;
        const from = page.lines.length;
        await page.reload();
        await seen(game.line.menu, 30000, from);
        await sleep(3000);
        const second = project.counter.bytes;
        run.figures.secondVisitBytes = second;
        run.check(second < 64 * 1024, 'the second visit is near 0 bytes', `${second} bytes`);
        console.log(`  first visit ${(first / MB).toFixed(2)} MB, second ${second} bytes`);
    });

    // --- Sound waits for the first touch.
    await run.step('sound starts at the first touch, never before', async () => {
        // A level played by the bot with nobody touching: sounds asked for, dropped quietly.
        const from = page.lines.length;
        const warnFrom = warnings.length;
        await page.navigate(`${testServer.origin}/?level=1-1&bot=1`);
        await seen(game.line.playable('1-1'), 30000, from);
        await game.waitStats(page, 's.ticks >= 240', 60000);
        const s = await game.stats(page);
        const lines = page.lines.slice(from).map((l) => l.text);
        const warned = warnings.slice(warnFrom).concat(lines).filter((t) => /AudioContext was not allowed|channels busy/.test(t));
        run.check(s.soundOpen === false && s.soundPlays > 0, 'sounds asked for before a touch, with no sound device yet',
            JSON.stringify({ soundOpen: s.soundOpen, soundPlays: s.soundPlays }));
        run.check(warned.length === 0, 'no "AudioContext was not allowed to start" and no busy channels', warned.join(' | '));
        await page.tap(420, 200);
        await seen(/web: sound unlocked by the first touch/, 5000, from);
        await sleep(1500);
        const after = await game.stats(page);
        const warnedAfter = warnings.slice(warnFrom).filter((t) => /AudioContext/.test(t));
        run.check(after.soundOpen === true, 'the first touch opens the sound');
        run.check(warnedAfter.length === 0, 'no AudioContext warning after it either', warnedAfter.join(' | '));
    });

    // --- Drawing resolution at pixel ratio 3.
    await run.step('pixel ratio 3 draws at 2 unless full resolution is asked for', async () => {
        const frames = {};
        for (const mode of ['capped', 'full']) {
            const from = page.lines.length;
            await page.navigate(`${testServer.origin}/?level=1-1&bot=1&resolution=${mode}`);
            await seen(game.line.playable('1-1'), 30000, from);
            await game.waitStats(page, 's.ticks >= 120', 60000);
            await sleep(6000);
            const s = await game.stats(page);
            frames[mode] = { width: s.width, height: s.height, pixelRatio: s.pixelRatio, fps: s.fps, medianFrameMs: s.medianFrameMs,
                p99FrameMs: s.p99FrameMs, workMedianMs: s.workMedianMs, workP99Ms: s.workP99Ms, frameSamples: s.frameSamples };
            await shot(`ratio3-${mode}`);
        }
        run.figures.pixelRatio3 = frames;
        console.log(`  frames: ${JSON.stringify(frames)}`);
        run.check(frames.capped.width === 844 * 2 && frames.capped.height === 390 * 2, 'by default the canvas is drawn at ratio 2',
            `${frames.capped.width}x${frames.capped.height}`);
        run.check(frames.full.width === 844 * 3 && frames.full.height === 390 * 3, 'full resolution draws at the device\'s ratio 3',
            `${frames.full.width}x${frames.full.height}`);
        // Back to the default for the rest.
        const from = page.lines.length;
        await page.navigate(`${testServer.origin}/?resolution=capped`);
        await seen(game.line.menu, 30000, from);
    });

    // --- Touch areas at the smallest phone.
    await run.step('touch areas at 667 x 375', async () => {
        await page.emulatePhone(667, 375, 2);
        let from = page.lines.length;
        await page.navigate(`${testServer.origin}/`);
        await seen(game.line.menu, 30000, from);
        await sleep(1000);
        await shot('667x375-menu');
        await texts('menu');
        const menu = await waitTarget('SetButton');
        await measure('menu');
        // A tap on the settings button's area, off its art: the window opens.
        const set = menu.hit;
        const offArt = set.art[0] - set.touch[0] > 2 ? { x: set.touch[0] + 1.5, y: (set.touch[1] + set.touch[3]) / 2 }
            : { x: (set.touch[0] + set.touch[2]) / 2, y: set.touch[3] - 1.5 };
        await page.tap(offArt.x, offArt.y);
        const settings = await waitTarget('Close');
        await sleep(500);
        await shot('667x375-settings');
        await texts('settings');
        run.check(true, `a tap at (${offArt.x.toFixed(1)}, ${offArt.y.toFixed(1)}) on the settings button's area opens the settings window`);
        await measure('settings');
        const close = settings.hit;
        await page.tap((close.touch[0] + close.touch[2]) / 2, (close.touch[1] + close.touch[3]) / 2);
        await sleep(800);
        from = page.lines.length;
        await tapMap(game.kPlay);
        await seen(game.line.map, 10000, from);
        await sleep(800);
        await shot('667x375-map');
        await texts('map');
        await waitTarget('1-1');
        await measure('map');
        await tapMap(game.kThumb[1]);
        // The loading panel between the map and the level: its small line too.
        const loadingCap = await textWhenDrawn('loading_bg', 5000);
        (run.figures.textCapHeights ||= {}).loading = { loading_bg: loadingCap };
        run.check(loadingCap !== undefined && loadingCap >= 9, 'loading panel: no words below 9 CSS px of cap height', `${loadingCap}`);
        await seen(game.line.playable('1-1'), 20000, from);
        await sleep(1200);
        await shot('667x375-level');
        await texts('level');
        const lvl = await targets();
        await measure('level');
        // The pause button answers a tap on its area off its art.
        const pause = lvl.find((c) => /pause/i.test(c.name));
        run.check(!!pause, 'the level has its pause button among the controls', lvl.map((c) => c.name).join(', '));
        if (pause) {
            const below = { x: (pause.touch[0] + pause.touch[2]) / 2, y: Math.max(pause.art[3] + 2, pause.touch[3] - 1.5) };
            await page.tap(below.x, below.y);
            await game.waitStats(page, 's.levelPaused', 5000);
            run.check(true, `a tap at (${below.x.toFixed(1)}, ${below.y.toFixed(1)}), below the pause button's art, pauses`);
            const win = await waitTarget('Resume');
            await sleep(400);
            await shot('667x375-pause');
        await texts('pause window');
            await measure('pause window');
        }
    });

    // --- Portrait and back in a level: the pause window.
    await run.step('turning to portrait and back opens the pause window', async () => {
        await page.emulatePhone(844, 390, 3);
        const from = page.lines.length;
        await page.navigate(`${testServer.origin}/?level=1-1`);
        await seen(game.line.playable('1-1'), 30000, from);
        await sleep(1500);
        const s0 = await game.stats(page);
        run.check(s0.levelPaused === false, 'playing, not paused');
        await page.emulatePhone(390, 844, 3);
        await sleep(800);
        await shot('844x390-portrait');
        await page.emulatePhone(844, 390, 3);
        await sleep(1200);
        const s1 = await game.stats(page);
        const pic = await shot('844x390-back-to-landscape');
        run.check(s1.levelPaused === true, 'turned back: the level is paused');
        run.check(game.pauseShown(pic), 'the pause window shows');
    });

    // --- A game controller (the Gamepad API, faked in the page: a standard
    // pad as the browser reports one) plays as on the desktop: Start pauses.
    await run.step('a game controller pauses the level with Start', async () => {
        const from = page.lines.length;
        await page.navigate(`${testServer.origin}/?level=1-1`);
        await seen(game.line.playable('1-1'), 30000, from);
        await sleep(800);
        await page.evaluate(`(() => {
            const button = () => ({ pressed: false, touched: false, value: 0 });
            const pad = { id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard', timestamp: 1,
                axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, button) };
            window.__pad = pad;
            Object.defineProperty(navigator, 'getGamepads', { configurable: true, value: () => [pad, null, null, null] });
            const e = new Event('gamepadconnected');
            e.gamepad = pad;
            window.dispatchEvent(e);
            return true;
        })()`);
        await seen(/web: game controller connected/, 5000, from);
        const press = async (index, down) => page.evaluate(`(() => { const b = window.__pad.buttons[${index}];
            b.pressed = ${down}; b.value = ${down ? 1 : 0}; window.__pad.timestamp += 1; return true; })()`);
        await press(9, true);
        await sleep(300);
        await press(9, false);
        const s = await game.waitStats(page, 's.levelPaused', 5000).catch(() => null);
        run.check(!!s, 'Start on the pad pauses the level');
        run.check((await game.stats(page)).pads === 1, 'one pad open');
    });

    // --- A swipe flips the map.
    await run.step('a swipe flips the level-select map', async () => {
        const from = page.lines.length;
        await page.navigate(`${testServer.origin}/`);
        await seen(game.line.menu, 30000, from);
        await sleep(800);
        await tapMap(game.kPlay);
        await seen(game.line.map, 10000, from);
        await sleep(1000);
        const before = await targets();
        run.check(before.some((c) => c.name === '1-1') && !before.some((c) => c.name === 'flipPrev'), 'page 1 of the map: level 1, no way back');
        const one = game.cssOf(844, 390, game.kThumb[1]);
        const swipe = async (dx) => {
            await page.touch('touchStart', [{ x: one.x, y: one.y }]);
            for (let k = 1; k <= 6; ++k) {
                await sleep(16);
                await page.touch('touchMove', [{ x: one.x + (dx * k) / 6, y: one.y + k }]);
            }
            await sleep(16);
            await page.touch('touchEnd', []);
            await sleep(1500);
        };
        await swipe(-260);
        const after = await targets();
        await shot('844x390-map-swiped');
        run.check(!after.some((c) => c.name === '1-1') && after.some((c) => c.name === 'flipPrev'), 'a swipe to the left shows the next page',
            after.map((c) => c.name).join(', '));
        run.check(!page.lines.slice(from).some((l) => game.line.level.test(l.text)), 'the swipe that began on level 1 did not start it');
        await swipe(260);
        const back = await targets();
        run.check(back.some((c) => c.name === '1-1') && !back.some((c) => c.name === 'flipPrev'), 'a swipe to the right goes back');
        run.check(!page.lines.slice(from).some((l) => game.line.level.test(l.text)), 'no level started by either swipe');
    });

    // --- The safe area of a notched phone.
    await run.step('controls keep inside the safe area', async () => {
        const insets = { top: 0, left: 47, bottom: 21, right: 47 };
        let emulated = true;
        try {
            await page.send('Emulation.setSafeAreaInsetsOverride', { insets });
        } catch (e) {
            emulated = false;
            console.log(`  (this Chromium cannot emulate safe-area insets: ${e.message}; skipped)`);
        }
        if (!emulated) return;
        const W = 844, H = 390;
        const from = page.lines.length;
        await page.navigate(`${testServer.origin}/`);
        await seen(game.line.menu, 30000, from);
        await seen(/web: safe area insets 47 0 47 21/, 5000, from);
        await sleep(1000);
        const check = async (where) => {
            const all = await targets();
            const out = all.filter((c) => c.art[0] < insets.left - 0.5 || c.art[2] > W - insets.right + 0.5);
            run.check(all.length > 0 && out.length === 0, `${where}: every control's art inside the safe area`,
                out.map((c) => `${c.name} ${JSON.stringify(c.art)}`).join(' | '));
            const s = await game.stats(page);
            run.check(s.width === W * 2 && s.height === H * 2, `${where}: the canvas still fills the screen`, `${s.width}x${s.height}`);
            (run.figures.safeArea ||= {})[where] = all.map((c) => ({ name: c.name, art: c.art }));
        };
        await shot('844x390-safe-area-menu');
        await check('menu');
        await tapMap(game.kPlay);
        await seen(game.line.map, 10000, from);
        await sleep(1000);
        await shot('844x390-safe-area-map');
        await check('map');
        await tapMap(game.kThumb[1]);
        await seen(game.line.playable('1-1'), 20000, from);
        await sleep(1200);
        await shot('844x390-safe-area-level');
        await check('level');
        await page.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 0, left: 0, bottom: 0, right: 0 } });
    });

    // --- A start that fails shows why.
    await run.step('a bad ?input= shows the Run aground screen', async () => {
        for (const [input, reason] of [['testdata/no-such-log.txt', /--input/], ['index.html', /index\.html:1: /]]) {
            const from = page.lines.length;
            await page.navigate(`${testServer.origin}/?input=${input}`);
            const text = await page.waitFor(`(() => { const f = document.getElementById('failed');
                return f && f.classList.contains('shown') && !document.getElementById('loading').classList.contains('shown')
                    ? document.getElementById('failed-text').textContent : null; })()`, 30000, 200).catch(() => null);
            run.check(!!text && reason.test(text), `?input=${input}: "Run aground" with the reason`, String(text));
            await shot(`run-aground-${input.replace(/\W+/g, '-')}`);
            run.check(page.has(/web: run aground/), 'the page logs it', page.lines.slice(from).map((l) => l.text).slice(-3).join(' | '));
        }
    });

    // --- Phone shots.
    await run.step('phone shots', async () => {
        for (const [w, h, scale] of [[844, 390, 3], [915, 412, 2.625], [667, 375, 2], [1024, 768, 2]]) {
            await page.emulatePhone(w, h, scale);
            const from = page.lines.length;
            await page.navigate(`${testServer.origin}/`);
            await seen(game.line.menu, 30000, from);
            await sleep(1000);
            await shot(`shot-${w}x${h}-menu`);
            await tapMap(game.kPlay);
            await seen(game.line.map, 10000, from);
            await sleep(1000);
            await shot(`shot-${w}x${h}-map`);
            await tapMap(game.kThumb[1]);
            await seen(game.line.playable('1-1'), 20000, from);
            await sleep(1500);
            await shot(`shot-${w}x${h}-level`);
            const all = await targets();
            const small = all.filter((c) => c.touch[2] - c.touch[0] < 43.5 || c.touch[3] - c.touch[1] < 43.5);
            run.check(small.length === 0, `${w}x${h}: every control of the level takes 44 x 44 CSS px`, small.map((c) => c.name).join(', '));
        }
    });
} catch {
    // Reported by the step.
} finally {
    run.figures.consoleTail = page ? page.lines.slice(-30).map((l) => l.text) : [];
    await browser.close();
    await testServer.close();
    if (project) await project.close();
}
run.finish();
