// The browser page served by a harbour speaks to its own origin: a level
// picked on the map (the bot playing it) is submitted when won, the harbour
// replays and ranks it, and the page's Best Voyages window shows it on its
// World tab and plays it back as a replay.
//
//   node --experimental-websocket tests/web/harbour.test.mjs SITE_DIR HARBOUR_PROGRAM
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { spawn } from 'node:child_process';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { Browser, skip, sleep } from './lib/browser.mjs';
import * as game from './lib/game.mjs';
import { Run } from './lib/run.mjs';

const [site, program] = process.argv.slice(2);
if (!site || !program) {
    console.error('usage: harbour.test.mjs SITE_DIR HARBOUR_PROGRAM');
    process.exit(2);
}
if (!existsSync(program)) skip(`no harbour program at ${program} (the native build makes it with BROADSIDE_HARBOUR)`);
const run = new Run('harbour');
const dir = mkdtempSync(join(tmpdir(), 'broadside-harbour-web-'));
const port = 20000 + Math.floor(Math.random() * 20000);
const harbour = spawn(program, ['--port', String(port), '--db', join(dir, 'harbour.sqlite'), '--site', site,
    '--access-log', 'none'], { stdio: ['ignore', 'ignore', 'pipe'] });
let harbourLog = '';
const up = new Promise((resolve, reject) => {
    harbour.stderr.on('data', (d) => { harbourLog += d; if (/listening on/.test(harbourLog)) resolve(); });
    harbour.on('exit', (code) => reject(new Error(`the harbour ended (${code}): ${harbourLog}`)));
});
const origin = `http://127.0.0.1:${port}`;
const api = async (path) => (await fetch(`${origin}/api/v1${path}`)).json();
// A touch log for the page as a data: address.
const touches = (text) => `data:text/plain,${encodeURIComponent(text)}`;

const browser = await Browser.launch();
if (!browser) {
    harbour.kill('SIGTERM');
    rmSync(dir, { recursive: true, force: true });
    skip(`Chromium cannot start here (${Browser.whyNot}); the browser tests need /usr/bin/chromium (scripts/install-deps.sh web)`);
}
let page;
try {
    await up;
    page = await browser.newPage();
    await run.step('a won run is submitted to the page\'s own origin and ranked', async () => {
        // Play on the menu, level 1-1 on the map; the bot plays it.
        const menu = touches('30 down 420 330\n32 up 420 330\n120 down 190 254\n122 up 190 254\n');
        await page.navigate(`${origin}/?bot=1&input=${encodeURIComponent(menu)}`);
        await page.waitForLine(game.line.won('1-1'), 240000);
        const verified = await page.waitForLine(/harbour: run of level 1-1 (verified|refused)/, 30000);
        run.check(/verified/.test(verified.text), 'the harbour verified the run', verified.text);
        const top = await api('/levels/1-1/top');
        run.check(top.top?.length === 1 && top.top[0].points > 0, 'it is ranked on level 1-1', JSON.stringify(top));
    });
    await run.step('the World tab shows it and Watch plays it as a replay', async () => {
        const from = page.lines.length;
        // Best Voyages, World, the arrow to level 1-1, Watch on its first row.
        const taps = touches('30 down 640 420\n32 up 640 420\n90 down 250 90\n92 up 250 90\n'
            + '130 down 550 128\n132 up 550 128\n170 down 588 178\n172 up 588 178\n');
        await page.navigate(`${origin}/?input=${encodeURIComponent(taps)}`);
        await page.waitForLine('harbour: watching a ranked run of level 1-1', 30000, from);
        await sleep(3000);
        run.save('harbour-replay.png', await page.screenshot());
        await page.waitForLine(game.line.won('1-1'), 240000, from);
        run.check(!page.lines.slice(from).some((l) => /harbour: run of level/.test(l.text)), 'the watched run is not submitted');
    });
} catch {
    // Reported by the step.
} finally {
    if (run.failures && page) console.log(page.lines.slice(-25).map((l) => `    ${l.text}`).join('\n'));
    await browser.close();
    harbour.kill('SIGTERM');
    await new Promise((r) => { if (harbour.exitCode !== null) r(); else harbour.on('exit', r); });
    rmSync(dir, { recursive: true, force: true });
}
run.finish();
