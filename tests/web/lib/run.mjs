// A tiny runner for the browser tests: named checks that report and go on,
// named steps that stop the test when they throw, pictures saved for a
// person to look at, and one exit code (0 passed, 1 failed, 77 skipped).
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

export class Run {
    constructor(name) {
        this.name = name;
        this.failures = 0;
        this.started = Date.now();
        this.out = process.env.BROADSIDE_WEB_OUT || join(process.cwd(), 'web-test-output');
        mkdirSync(this.out, { recursive: true });
        this.figures = {};
    }
    check(ok, what, detail = '') {
        if (ok) console.log(`  ok   ${what}`);
        else {
            ++this.failures;
            console.log(`  FAIL ${what}${detail ? `: ${detail}` : ''}`);
        }
        return ok;
    }
    async step(name, fn) {
        const t = Date.now();
        console.log(`[${this.name}] ${name}`);
        try {
            await fn();
            console.log(`  (${((Date.now() - t) / 1000).toFixed(1)} s)`);
        } catch (e) {
            ++this.failures;
            console.log(`  FAIL ${name}: ${e.stack || e}`);
            throw e;
        }
    }
    // Saves a picture under the output folder; its path.
    save(file, png) {
        const p = join(this.out, file);
        writeFileSync(p, png);
        return p;
    }
    finish() {
        const secs = ((Date.now() - this.started) / 1000).toFixed(1);
        if (Object.keys(this.figures).length) writeFileSync(join(this.out, `${this.name}-figures.json`), `${JSON.stringify(this.figures, null, 2)}\n`);
        console.log(`[${this.name}] ${this.failures ? `FAILED (${this.failures} failures)` : 'passed'} in ${secs} s; pictures in ${this.out}`);
        process.exit(this.failures ? 1 : 0);
    }
}
