// The simulator built for node plays exactly as the native one: the final
// line of a run (outcome, points, ticks, frames, stats) is the same, for
// levels across the game, by the bot and from a recorded touch log.
//   node tests/web/sim-parity.mjs NATIVE_SIM WEB_SIM_JS
import { spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const [native, web] = process.argv.slice(2);
if (!native || !web) {
    console.error('usage: node tests/web/sim-parity.mjs NATIVE_SIM WEB_SIM_JS');
    process.exit(2);
}
for (const f of [native, web]) if (!existsSync(f)) { console.error(`sim-parity: ${f} is not built`); process.exit(1); }
const data = join(dirname(fileURLToPath(import.meta.url)), '..', 'data');

// Levels from the first stage to the last, one- and two-track maps, the bot
// and a recorded run.
const cases = [
    ['--level', '1-1', '--seed', '4', '--bot'],
    ['--level', '1-4', '--seed', '3', '--bot'],
    ['--level', '2-3', '--seed', '7', '--bot'],
    ['--level', '4-2', '--seed', '1', '--bot'],
    ['--level', '8-3', '--seed', '7', '--bot'],
    ['--level', '12-5', '--seed', '3', '--bot'],
    ['--level', '15-7', '--seed', '2', '--bot'],
    ['--level', '1-1', '--seed', '4', '--input', join(data, 'level-1-1-seed4.txt')],
    ['--level', '6-1', '--seed', '9', '--bot', '--seconds', '40'],
];

function finalLine(cmd, args) {
    const r = spawnSync(cmd[0], [...cmd.slice(1), ...args], { encoding: 'utf8', maxBuffer: 64 << 20, timeout: 300000 });
    const lines = (r.stdout || '').trim().split('\n');
    return { status: r.status, line: lines[lines.length - 1] || '', stderr: (r.stderr || '').trim() };
}

let failed = 0;
const started = Date.now();
for (const args of cases) {
    const a = finalLine([native], args);
    const b = finalLine([process.execPath, '--no-experimental-fetch', web], args);
    const name = args.filter((x) => !x.includes('/')).join(' ');
    if (a.status !== 0 || b.status !== 0 || a.line !== b.line || !a.line.startsWith('{"outcome"')) {
        ++failed;
        console.log(`FAIL ${name}\n  native (exit ${a.status}): ${a.line}\n  node   (exit ${b.status}): ${b.line}${b.stderr ? `\n  node stderr: ${b.stderr.slice(-400)}` : ''}`);
    } else {
        console.log(`ok   ${name}: ${JSON.parse(a.line).outcome}, ${JSON.parse(a.line).points} points`);
    }
}
console.log(`sim-parity: ${cases.length - failed} of ${cases.length} runs alike (${((Date.now() - started) / 1000).toFixed(1)} s)`);
process.exit(failed ? 1 : 0);
