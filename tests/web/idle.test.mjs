// What an idle page costs the GPU, in headless Chromium on software GL
// (SwiftShader), emulated as a phone of 844 x 390 CSS pixels at ratio 3
// (drawn at ratio 2): the idle menu and the level-select map at rest, each
// measured with the quiet-page frames off (every change of the pulsing
// decoration painted at once, as before) and on, side by side in one run;
// the map is reached by a tap on the slowed menu. Then play, which must keep
// painting every frame.
// Figures: the GPU process's CPU (utime + stime from /proc, share of one
// core) and the page's own counters (pictures painted and pixels covered a
// second), in $BROADSIDE_WEB_OUT/idle-figures.json.
//
//   node --experimental-websocket tests/web/idle.test.mjs SITE_DIR
import { readFileSync, readdirSync } from 'node:fs';
import { loadavg } from 'node:os';

import { Browser, skip, sleep } from './lib/browser.mjs';
import { serve } from './lib/serve.mjs';
import * as game from './lib/game.mjs';
import { Run } from './lib/run.mjs';

const site = process.argv[2];
if (!site) {
    console.error('usage: idle.test.mjs SITE_DIR');
    process.exit(2);
}
const W = 844, H = 390;
const seconds = Number(process.env.BROADSIDE_IDLE_SECONDS || 8);

// Chromium's processes below `root` whose command line has `--type=KIND`.
function processes(root, kind) {
    const parent = new Map(), cmd = new Map();
    for (const d of readdirSync('/proc')) {
        if (!/^\d+$/.test(d)) continue;
        try {
            const stat = readFileSync(`/proc/${d}/stat`, 'utf8');
            parent.set(Number(d), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
            cmd.set(Number(d), readFileSync(`/proc/${d}/cmdline`, 'utf8'));
        } catch { /* gone */ }
    }
    const below = (p) => { for (let q = p; q > 1; q = parent.get(q) ?? 0) if (q === root) return true; return false; };
    return [...cmd.keys()].filter((p) => below(p) && cmd.get(p).includes(`--type=${kind}`));
}
// CPU ticks (utime + stime) of the processes.
function ticks(pids) {
    let sum = 0;
    for (const p of pids) {
        try {
            const stat = readFileSync(`/proc/${p}/stat`, 'utf8');
            const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
            sum += Number(f[11]) + Number(f[12]);
        } catch { /* gone */ }
    }
    return sum;
}
const kTick = 100;   // clock ticks a second (CLK_TCK on Linux)

const run = new Run('idle');
const server = await serve({ '/': site });
const browser = await Browser.launch();
if (!browser) {
    await server.close();
    skip(`Chromium cannot start here (${Browser.whyNot}); the browser tests need /usr/bin/chromium (scripts/install-deps.sh web)`);
}
let page;

// The page's painting and the GPU process's CPU over `seconds`.
async function measure(what) {
    const gpu = processes(browser.proc.pid, 'gpu-process');
    const renderers = processes(browser.proc.pid, 'renderer');
    const s0 = await game.stats(page);
    const g0 = ticks(gpu), r0 = ticks(renderers);
    await sleep(seconds * 1000);
    const s1 = await game.stats(page);
    const g1 = ticks(gpu), r1 = ticks(renderers);
    const dt = (s1.pageMs - s0.pageMs) / 1000;
    const out = {
        page: s1.page, width: s1.width, height: s1.height, quietFrames: s1.quietFrames, seconds: Number(dt.toFixed(2)),
        framesPerSecond: Number(((s1.frames - s0.frames) / dt).toFixed(1)),
        paintsPerSecond: Number(((s1.paints - s0.paints) / dt).toFixed(1)),
        megapixelsPerSecond: Number(((s1.pixelsPainted - s0.pixelsPainted) / dt / 1e6).toFixed(2)),
        gpuProcessCpuPercent: Number((100 * (g1 - g0) / kTick / dt).toFixed(1)),
        rendererCpuPercent: Number((100 * (r1 - r0) / kTick / dt).toFixed(1)),
        gpuProcesses: gpu.length,
        loadAverage: loadavg()[0],
    };
    console.log(`  ${what}: ${JSON.stringify(out)}`);
    return out;
}
async function quiet(on) {
    await page.evaluate(`Module.ccall('broadside_set_quiet_frames', null, ['number'], [${on ? 1 : 0}])`);
    await sleep(1000);
}

try {
    page = await browser.newPage();
    await page.emulatePhone(W, H, 3);

    for (const where of ['menu', 'map']) {
        await run.step(`the idle ${where}: a tenth of the painting or less`, async () => {
            const from = page.lines.length;
            if (where === 'menu') {
                await page.navigate(`${server.origin}/`);
                await page.waitForLine(game.line.menu, 30000, from);
            } else {
                await page.waitFor('Module.broadsideStats().page === "menu"', 10000);
                const c = game.cssOf(W, H, game.kPlay);
                await page.tap(c.x, c.y);
                await page.waitForLine(game.line.map, 30000, from);
            }
            // The buttons pop in; then no touch for a while.
            await sleep(3000);
            const before = await (async () => { await quiet(false); return measure(`${where}, every change painted`); })();
            const after = await (async () => { await quiet(true); return measure(`${where}, quiet-page frames`); })();
            run.figures[where] = { before, after };
            run.check(before.page === where && after.page === where, `the ${where} stayed shown`, `${before.page} ${after.page}`);
            run.check(after.width === W * 2 && after.height === H * 2, 'drawn at ratio 2', `${after.width}x${after.height}`);
            run.check(after.paintsPerSecond <= 3.5, 'at most 3 pictures painted a second when only decoration moves',
                `${after.paintsPerSecond}`);
            run.check(after.megapixelsPerSecond <= Math.max(before.megapixelsPerSecond / 10, 1.4 * 3),
                'at most a tenth of the pixels painted before (or those of 3 pictures a second)',
                `${before.megapixelsPerSecond} -> ${after.megapixelsPerSecond} Mpx/s`);
            run.check(after.framesPerSecond <= 12, 'its frames slow to about 10 a second', `${after.framesPerSecond}`);
            const png = await page.screenshot();
            run.save(`idle-${where}.png`, png);
        });
    }

    await run.step('play keeps its full frame rate', async () => {
        const from = page.lines.length;
        await page.navigate(`${server.origin}/?level=1-1&bot=1`);
        await page.waitForLine(game.line.playable('1-1'), 30000, from);
        await game.waitStats(page, 's.ticks >= 120', 60000);
        const play = await measure('play, 1-1 by the bot');
        run.figures.play = play;
        run.check(play.quietFrames === true, 'quiet-page frames on');
        run.check(play.framesPerSecond >= 55, 'a frame per display refresh', `${play.framesPerSecond} a second`);
        // A frame in which nothing on screen changed is not painted again
        // (the chains move on the game's ticks, 30 a second), so play paints
        // most frames rather than all: 54-59 of 60 on this level. A page
        // wrongly held as quiet would paint 3 a second at the most.
        run.check(play.paintsPerSecond >= 0.75 * play.framesPerSecond, 'what changes is painted at once',
            `${play.paintsPerSecond} of ${play.framesPerSecond} a second`);
    });
} catch (e) {
    console.log(`  (stopped: ${e.message})`);
} finally {
    await browser.close();
    await server.close();
}
run.finish();
