// Pictures of the page read back and probed at design points, as the
// desktop program-run tests do (tests/app/GameRun.h): the same screen fit,
// worked out independently of the game, and the same colour tests.
import { inflateSync } from 'node:zlib';
import { readFileSync } from 'node:fs';

// --- PNG (8-bit grey, RGB, grey+alpha or RGBA, not interlaced: what Chromium writes)
export function decodePng(buf) {
    if (buf.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
    let off = 8, w = 0, h = 0, depth = 0, type = 0, interlace = 0;
    const idat = [];
    while (off < buf.length) {
        const len = buf.readUInt32BE(off);
        const kind = buf.toString('latin1', off + 4, off + 8);
        const data = buf.subarray(off + 8, off + 8 + len);
        if (kind === 'IHDR') {
            w = data.readUInt32BE(0); h = data.readUInt32BE(4);
            depth = data[8]; type = data[9]; interlace = data[12];
        } else if (kind === 'IDAT') idat.push(data);
        else if (kind === 'IEND') break;
        off += 12 + len;
    }
    const channels = { 0: 1, 2: 3, 4: 2, 6: 4 }[type];
    if (depth !== 8 || !channels || interlace) throw new Error(`PNG kind not read here (depth ${depth}, type ${type}, interlace ${interlace})`);
    const raw = inflateSync(Buffer.concat(idat));
    const stride = w * channels;
    const out = Buffer.alloc(w * h * 4);
    let prev = Buffer.alloc(stride), cur = Buffer.alloc(stride);
    for (let y = 0; y < h; ++y) {
        const f = raw[y * (stride + 1)];
        const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        for (let i = 0; i < stride; ++i) {
            const a = i >= channels ? cur[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
            let v = line[i];
            if (f === 1) v += a;
            else if (f === 2) v += b;
            else if (f === 3) v += (a + b) >> 1;
            else if (f === 4) {
                const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
                v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            }
            cur[i] = v & 255;
        }
        for (let x = 0; x < w; ++x) {
            const s = x * channels, d = (y * w + x) * 4;
            if (channels >= 3) { out[d] = cur[s]; out[d + 1] = cur[s + 1]; out[d + 2] = cur[s + 2]; }
            else out[d] = out[d + 1] = out[d + 2] = cur[s];
            out[d + 3] = channels === 4 ? cur[s + 3] : channels === 2 ? cur[s + 1] : 255;
        }
        [prev, cur] = [cur, prev];
    }
    return { w, h, px: out };
}

// --- Colours
export const near = (a, b, tol) => Math.abs(a.r - b.r) <= tol && Math.abs(a.g - b.g) <= tol && Math.abs(a.b - b.b) <= tol;
export const reddish = (c) => c.r >= 90 && c.r - c.g >= 50 && c.r - c.b >= 50;
export const greenish = (c) => c.g >= 90 && c.g - c.r >= 45 && c.g - c.b >= 45;
export const dimmedFrom = (c, ref) => {
    const part = (v, of) => v >= (of * 35) / 100 - 3 && v <= (of * 85) / 100 + 3;
    return part(c.r, ref.r) && part(c.g, ref.g) && part(c.b, ref.b) && ref.r + ref.g + ref.b > 60;
};
// A ball's body: a strongly saturated red, green or blue.
export function ballColoured(c) {
    const mx = Math.max(c.r, c.g, c.b), mn = Math.min(c.r, c.g, c.b);
    if (mx < 100 || (mx - mn) * 100 < 45 * mx) return false;
    const d = mx - mn;
    let hue;
    if (mx === c.r) hue = (((60 * (c.g - c.b)) / d) + 360) % 360;
    else if (mx === c.g) hue = (60 * (c.b - c.r)) / d + 120;
    else hue = (60 * (c.r - c.g)) / d + 240;
    return hue < 20 || hue >= 330 || (hue >= 90 && hue <= 160) || (hue >= 200 && hue <= 250);
}
export const rgb = (c) => `(${c.r},${c.g},${c.b})`;

// --- The screen fit: the 800 x 480 design shown whole on screens wider than
// 5:3 (bars at the sides), cropped at the right on narrower ones (down to
// 0.68 high per wide), bars above and below beyond that.
export class Fit {
    constructor(sw, sh) {
        const r = sh / sw;
        this.visibleW = r <= 0.6 ? 800 : r > 0.68 ? 480 / 0.68 : (480 * sw) / sh;
        this.crop = (800 - this.visibleW) / 2;
        const aspect = this.visibleW / 480;
        this.vw = sw;
        this.vh = sw / aspect;
        if (this.vh > sh) { this.vh = sh; this.vw = sh * aspect; }
        this.vx = Math.floor((sw - Math.round(this.vw)) / 2);
        this.vy = Math.floor((sh - Math.round(this.vh)) / 2);
    }
    px(x) { return this.vx + (x / this.visibleW) * this.vw; }
    py(y) { return this.vy + (y / 480) * this.vh; }
    // A map point (the layout's 800 x 480) to this screen's pixels.
    mapX(x) { return this.px(x - this.crop); }
}

export class Picture {
    constructor(png, path = '') {
        const { w, h, px } = decodePng(png);
        Object.assign(this, { w, h, px, path });
        this.fit = new Fit(w, h);
    }
    static load(path) { return new Picture(readFileSync(path), path); }
    pixel(x, y) {
        x = Math.min(this.w - 1, Math.max(0, Math.trunc(x)));
        y = Math.min(this.h - 1, Math.max(0, Math.trunc(y)));
        const i = (y * this.w + x) * 4;
        return { r: this.px[i], g: this.px[i + 1], b: this.px[i + 2] };
    }
    // The mean colour of (2r+1)^2 pixels round a screen point (design units as the camera shows them).
    screen(x, y, r = 2) {
        const cx = Math.trunc(this.fit.px(x)), cy = Math.trunc(this.fit.py(y));
        let sr = 0, sg = 0, sb = 0, n = 0;
        for (let dy = -r; dy <= r; ++dy)
            for (let dx = -r; dx <= r; ++dx, ++n) {
                const c = this.pixel(cx + dx, cy + dy);
                sr += c.r; sg += c.g; sb += c.b;
            }
        return { r: Math.trunc(sr / n), g: Math.trunc(sg / n), b: Math.trunc(sb / n) };
    }
    map(x, y, r = 2) { return this.screen(x - this.fit.crop, y, r); }
    // Share of the pixels in a box of map points that `pred` accepts.
    shareInMapBox(x0, y0, x1, y1, pred) {
        const px0 = Math.trunc(this.fit.mapX(x0)), px1 = Math.trunc(this.fit.mapX(x1));
        const py0 = Math.trunc(this.fit.py(y0)), py1 = Math.trunc(this.fit.py(y1));
        let hit = 0, n = 0;
        for (let y = Math.max(0, py0); y < Math.min(this.h, py1); ++y)
            for (let x = Math.max(0, px0); x < Math.min(this.w, px1); ++x, ++n) if (pred(this.pixel(x, y))) ++hit;
        return n ? hit / n : 0;
    }
    ballShare(x0, y0, x1, y1) { return this.shareInMapBox(x0, y0, x1, y1, ballColoured); }
    // Share of the whole picture that `pred` accepts, sampled every `step` pixels.
    share(pred, step = 4) {
        let hit = 0, n = 0;
        for (let y = 0; y < this.h; y += step) for (let x = 0; x < this.w; x += step, ++n) if (pred(this.pixel(x, y))) ++hit;
        return hit / n;
    }
    // Mean difference per channel from another picture over a box of screen points.
    differenceInScreenBox(o, x0, y0, x1, y1) {
        if (o.w !== this.w || o.h !== this.h) return 255;
        let sum = 0, n = 0;
        for (let y = Math.trunc(this.fit.py(y0)); y < Math.trunc(this.fit.py(y1)); ++y)
            for (let x = Math.trunc(this.fit.px(x0)); x < Math.trunc(this.fit.px(x1)); ++x, ++n) {
                const a = this.pixel(x, y), b = o.pixel(x, y);
                sum += Math.abs(a.r - b.r) + Math.abs(a.g - b.g) + Math.abs(a.b - b.b);
            }
        return n ? sum / (3 * n) : 0;
    }
}
