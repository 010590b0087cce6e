// A small WebSocket client (RFC 6455: text messages, ping, close) for node
// versions without a built-in one (node 18, Debian 12's own). The DevTools
// protocol needs no more. Same surface as the built-in: addEventListener
// ('open' | 'message' | 'close' | 'error'), send(text), close().
import { request } from 'node:http';
import { randomBytes, createHash } from 'node:crypto';

export class SmallWebSocket {
    constructor(url) {
        this.handlers = { open: [], message: [], close: [], error: [] };
        const u = new URL(url);
        const key = randomBytes(16).toString('base64');
        const req = request({
            host: u.hostname, port: u.port, path: u.pathname + u.search,
            headers: { Connection: 'Upgrade', Upgrade: 'websocket', 'Sec-WebSocket-Version': '13', 'Sec-WebSocket-Key': key },
        });
        req.on('upgrade', (res, socket, head) => {
            const accept = createHash('sha1').update(`${key}258EAFA5-E914-47DA-95CA-C5AB0DC85B11`).digest('base64');
            if (res.headers['sec-websocket-accept'] !== accept) {
                this.emit('error', new Error('bad WebSocket handshake'));
                socket.destroy();
                return;
            }
            this.socket = socket;
            socket.setNoDelay(true);
            this.buf = head && head.length ? Buffer.from(head) : Buffer.alloc(0);
            this.parts = [];
            socket.on('data', (d) => { this.buf = Buffer.concat([this.buf, d]); this.parse(); });
            socket.on('close', () => this.emit('close', {}));
            socket.on('error', (e) => this.emit('error', e));
            this.emit('open', {});
            if (this.buf.length) this.parse();
        });
        req.on('response', () => this.emit('error', new Error('no WebSocket upgrade')));
        req.on('error', (e) => this.emit('error', e));
        req.end();
    }
    addEventListener(type, fn, opts) {
        const once = opts && opts.once;
        const h = once ? (ev) => { this.handlers[type] = this.handlers[type].filter((x) => x !== h); fn(ev); } : fn;
        this.handlers[type].push(h);
    }
    emit(type, ev) {
        for (const h of [...this.handlers[type]]) h(ev);
    }
    parse() {
        for (;;) {
            const b = this.buf;
            if (b.length < 2) return;
            const fin = b[0] & 0x80, op = b[0] & 0x0f;
            let len = b[1] & 0x7f, off = 2;
            if (len === 126) { if (b.length < 4) return; len = b.readUInt16BE(2); off = 4; }
            else if (len === 127) { if (b.length < 10) return; len = Number(b.readBigUInt64BE(2)); off = 10; }
            if (b.length < off + len) return;
            const payload = b.subarray(off, off + len);
            this.buf = b.subarray(off + len);
            if (op === 0x8) { this.frame(0x8, Buffer.alloc(0)); this.socket.end(); return; }
            if (op === 0x9) { this.frame(0xa, payload); continue; }
            if (op === 0xa) continue;
            this.parts.push(Buffer.from(payload));
            if (fin) {
                const data = Buffer.concat(this.parts).toString('utf8');
                this.parts = [];
                this.emit('message', { data });
            }
        }
    }
    frame(op, payload) {
        const mask = randomBytes(4);
        const n = payload.length;
        const head = n < 126 ? Buffer.from([0x80 | op, 0x80 | n])
            : n < 65536 ? Buffer.from([0x80 | op, 0x80 | 126, n >> 8, n & 255])
            : Buffer.concat([Buffer.from([0x80 | op, 0x80 | 127]), (() => { const x = Buffer.alloc(8); x.writeBigUInt64BE(BigInt(n)); return x; })()]);
        const body = Buffer.alloc(n);
        for (let i = 0; i < n; ++i) body[i] = payload[i] ^ mask[i & 3];
        this.socket.write(Buffer.concat([head, mask, body]));
    }
    send(text) {
        this.frame(0x1, Buffer.from(text, 'utf8'));
    }
    close() {
        if (!this.socket) return;
        try { this.frame(0x8, Buffer.alloc(0)); } catch { /* gone */ }
        this.socket.end();
    }
}
