// Headless Chromium driven through the DevTools protocol over node's own
// WebSocket (node 20 with --experimental-websocket; on a node without one,
// the small client in websocket.mjs): start the browser on a fresh
// profile, open a page, emulate a phone, touch it, read its console, take
// its pictures. No package from npm.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { SmallWebSocket } from './websocket.mjs';

export const SKIP = 77;   // the exit code ctest takes as "skipped"

// Ends the test run as skipped with one clear line; a failure instead where
// the browser must run ($BROADSIDE_WEB_REQUIRE_BROWSER set, as the test
// command does: it installs Chromium itself).
export function skip(why) {
    if (process.env.BROADSIDE_WEB_REQUIRE_BROWSER) {
        console.log(`FAILED: ${why} (BROADSIDE_WEB_REQUIRE_BROWSER is set: the browser tests must run here)`);
        process.exit(1);
    }
    console.log(`SKIPPED: ${why}`);
    process.exit(SKIP);
}

export function sleep(ms) {
    return new Promise((r) => setTimeout(r, ms));
}

// The browser binary: $BROADSIDE_CHROMIUM, else Debian's.
export function chromiumPath() {
    return process.env.BROADSIDE_CHROMIUM || '/usr/bin/chromium';
}

export function newProfile() {
    return mkdtempSync(join(tmpdir(), 'broadside-chromium-'));
}

// One connection to the browser, with flattened sessions for its pages.
class Connection {
    constructor(ws) {
        this.ws = ws;
        this.nextId = 1;
        this.pending = new Map();
        this.listeners = [];
        ws.addEventListener('message', (ev) => {
            const msg = JSON.parse(typeof ev.data === 'string' ? ev.data : Buffer.from(ev.data).toString());
            if (msg.id !== undefined) {
                const p = this.pending.get(msg.id);
                if (!p) return;
                this.pending.delete(msg.id);
                if (msg.error) p.reject(new Error(`${p.method}: ${msg.error.message} ${msg.error.data || ''}`));
                else p.resolve(msg.result);
                return;
            }
            for (const l of [...this.listeners])
                if (l.method === msg.method && (l.sessionId === undefined || l.sessionId === msg.sessionId)) l.fn(msg.params);
        });
        ws.addEventListener('close', () => {
            for (const p of this.pending.values()) p.reject(new Error(`${p.method}: the browser went away`));
            this.pending.clear();
        });
    }
    send(method, params = {}, sessionId) {
        const id = this.nextId++;
        const msg = { id, method, params };
        if (sessionId) msg.sessionId = sessionId;
        return new Promise((resolve, reject) => {
            this.pending.set(id, { resolve, reject, method });
            this.ws.send(JSON.stringify(msg));
        });
    }
    on(method, fn, sessionId) {
        const l = { method, fn, sessionId };
        this.listeners.push(l);
        return () => { this.listeners = this.listeners.filter((x) => x !== l); };
    }
}

export class Browser {
    // Starts Chromium on `profile` (a folder; made fresh when not given).
    // Resolves to null with `Browser.whyNot` set when it cannot start.
    // `realSoundPolicy`: the browser's own rule for sound (it starts only
    // after a touch), as on a phone, instead of letting every page play.
    static async launch({ profile, extraArgs = [], realSoundPolicy = false } = {}) {
        const bin = chromiumPath();
        if (!existsSync(bin)) {
            Browser.whyNot = `no Chromium at ${bin}`;
            return null;
        }
        const ownProfile = !profile;
        profile = profile || newProfile();
        const args = [
            '--headless=new', '--remote-debugging-port=0', `--user-data-dir=${profile}`,
            '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
            ...(realSoundPolicy ? [] : ['--autoplay-policy=no-user-gesture-required']),
            '--disable-background-networking', '--disable-component-update', '--disable-sync',
            '--no-first-run', '--disable-quic', '--no-default-browser-check',
            // Frames keep their pace when the page is not in front.
            '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
            ...extraArgs,
        ];
        // Chromium's sandbox cannot start as root; anyone else keeps it.
        if (process.getuid?.() === 0) args.push('--no-sandbox');
        args.push('about:blank');
        const proc = spawn(bin, args, { stdio: ['ignore', 'ignore', 'pipe'] });
        let stderr = '';
        const wsUrl = await new Promise((resolve) => {
            const timer = setTimeout(() => resolve(null), 30000);
            proc.stderr.on('data', (d) => {
                stderr += d.toString();
                const m = stderr.match(/DevTools listening on (ws:\/\/\S+)/);
                if (m) {
                    clearTimeout(timer);
                    resolve(m[1]);
                }
            });
            proc.on('error', (e) => { stderr += String(e); clearTimeout(timer); resolve(null); });
            proc.on('exit', (code, signal) => { stderr += ` (exit ${code ?? signal})`; clearTimeout(timer); resolve(null); });
        });
        if (!wsUrl) {
            proc.kill('SIGKILL');
            if (ownProfile) rmSync(profile, { recursive: true, force: true });
            Browser.whyNot = `Chromium did not start: ${stderr.trim().split('\n').slice(-3).join(' | ')}`;
            return null;
        }
        const ws = typeof WebSocket !== 'undefined' && !process.env.BROADSIDE_SMALL_WEBSOCKET ? new WebSocket(wsUrl) : new SmallWebSocket(wsUrl);
        await new Promise((resolve, reject) => {
            ws.addEventListener('open', resolve, { once: true });
            ws.addEventListener('error', () => reject(new Error(`cannot reach ${wsUrl}`)), { once: true });
        });
        const b = new Browser();
        b.proc = proc;
        b.profile = profile;
        b.ownProfile = ownProfile;
        b.conn = new Connection(ws);
        b.stderr = () => stderr;
        proc.stderr.on('data', (d) => { stderr += d.toString(); if (stderr.length > 1e6) stderr = stderr.slice(-5e5); });
        return b;
    }

    // A new page (tab), attached.
    async newPage() {
        const { targetId } = await this.conn.send('Target.createTarget', { url: 'about:blank' });
        const { sessionId } = await this.conn.send('Target.attachToTarget', { targetId, flatten: true });
        const page = new Page(this.conn, sessionId, targetId);
        await page.init();
        return page;
    }

    async close() {
        try {
            await Promise.race([this.conn.send('Browser.close'), sleep(5000)]);
        } catch { /* gone already */ }
        const exited = new Promise((r) => { if (this.proc.exitCode !== null) r(); else this.proc.on('exit', r); });
        await Promise.race([exited, sleep(5000)]);
        if (this.proc.exitCode === null) this.proc.kill('SIGKILL');
        try { this.conn.ws.close(); } catch { /* closed */ }
        if (this.ownProfile) rmSync(this.profile, { recursive: true, force: true });
    }
}

// Renders a console call's arguments as one line.
function consoleText(args) {
    return args.map((a) => (a.value !== undefined ? String(a.value) : a.description || a.unserializableValue || '')).join(' ');
}

export class Page {
    constructor(conn, sessionId, targetId) {
        this.conn = conn;
        this.sessionId = sessionId;
        this.targetId = targetId;
        this.lines = [];          // every console line and uncaught error, in order, with its time
        this.waiters = [];
    }
    send(method, params) {
        return this.conn.send(method, params, this.sessionId);
    }
    on(method, fn) {
        return this.conn.on(method, fn, this.sessionId);
    }
    async init() {
        this.on('Runtime.consoleAPICalled', (p) => this.addLine(consoleText(p.args), p.type));
        this.on('Runtime.exceptionThrown', (p) => {
            const d = p.exceptionDetails;
            this.addLine(`uncaught: ${d.exception?.description || d.text}`, 'error');
        });
        this.on('Log.entryAdded', (p) => { if (p.entry.level === 'error') this.addLine(`browser: ${p.entry.text} ${p.entry.url || ''}`, 'browser'); });
        await this.send('Page.enable');
        await this.send('Runtime.enable');
        await this.send('Log.enable');
        await this.send('Network.enable');
    }
    addLine(text, type) {
        const line = { text, type, at: Date.now() };
        this.lines.push(line);
        if (process.env.BROADSIDE_WEB_VERBOSE) console.log(`  [page] ${text}`);
        for (const w of [...this.waiters]) if (w.test(line)) w.done(line);
    }
    // The console lines seen so far, as text.
    text() {
        return this.lines.map((l) => l.text).join('\n');
    }
    has(pattern) {
        return this.lines.some((l) => (pattern instanceof RegExp ? pattern.test(l.text) : l.text.includes(pattern)));
    }
    // Resolves with the first console line (from index `from` on) matching
    // `pattern`; rejects after `ms` with the lines seen.
    waitForLine(pattern, ms = 30000, from = 0) {
        const test = (l) => (pattern instanceof RegExp ? pattern.test(l.text) : l.text.includes(pattern));
        const seen = this.lines.slice(from).find(test);
        if (seen) return Promise.resolve(seen);
        return new Promise((resolve, reject) => {
            const w = { test };
            const timer = setTimeout(() => {
                this.waiters = this.waiters.filter((x) => x !== w);
                const tail = this.lines.slice(-15).map((l) => `    ${l.text}`).join('\n');
                reject(new Error(`no console line matching ${pattern} within ${ms} ms; the last lines:\n${tail}`));
            }, ms);
            w.done = (l) => {
                clearTimeout(timer);
                this.waiters = this.waiters.filter((x) => x !== w);
                resolve(l);
            };
            this.waiters.push(w);
        });
    }
    async evaluate(expression, { awaitPromise = true } = {}) {
        const r = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise });
        if (r.exceptionDetails) throw new Error(`evaluate ${expression}: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
        return r.result.value;
    }
    // Polls `expression` until it is truthy; its value.
    async waitFor(expression, ms = 30000, every = 50) {
        const end = Date.now() + ms;
        for (;;) {
            let v;
            try { v = await this.evaluate(expression); } catch { v = undefined; }
            if (v) return v;
            if (Date.now() > end) throw new Error(`${expression} not true within ${ms} ms`);
            await sleep(every);
        }
    }
    async navigate(url) {
        const loaded = new Promise((r) => { const off = this.on('Page.loadEventFired', () => { off(); r(); }); });
        const r = await this.send('Page.navigate', { url });
        if (r.errorText) throw new Error(`navigate ${url}: ${r.errorText}`);
        await loaded;
    }
    async reload() {
        const loaded = new Promise((r) => { const off = this.on('Page.loadEventFired', () => { off(); r(); }); });
        await this.send('Page.reload', { ignoreCache: false });
        await loaded;
    }
    // A phone of `w` x `h` CSS pixels at pixel ratio `scale` (2), touch on.
    async emulatePhone(w, h, scale = 2) {
        await this.send('Emulation.setDeviceMetricsOverride', {
            width: w, height: h, deviceScaleFactor: scale, mobile: true,
            screenOrientation: w >= h ? { type: 'landscapePrimary', angle: 90 } : { type: 'portraitPrimary', angle: 0 },
        });
        await this.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
        this.size = { w, h };
    }
    // One finger down, a few moves, up, at CSS pixels.
    async touch(type, points) {
        await this.send('Input.dispatchTouchEvent', {
            type, touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: p.id ?? i, radiusX: 4, radiusY: 4, force: 1 })),
        });
    }
    async tap(x, y, holdMs = 60) {
        await this.touch('touchStart', [{ x, y }]);
        await sleep(holdMs);
        await this.touch('touchEnd', []);
    }
    async click(x, y) {
        await this.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y });
        await this.send('Input.dispatchMouseEvent', { type: 'mousePressed', x, y, button: 'left', clickCount: 1 });
        await sleep(60);
        await this.send('Input.dispatchMouseEvent', { type: 'mouseReleased', x, y, button: 'left', clickCount: 1 });
    }
    // The page as a PNG (device pixels).
    async screenshot() {
        const r = await this.send('Page.captureScreenshot', { format: 'png', captureBeyondViewport: false });
        return Buffer.from(r.data, 'base64');
    }
}
