// What the browser tests know of the game's page: its address and
// parameters, its console lines, its counters and the places of things on
// screen (map points of the 800 x 480 layout, as tests/app uses them).
import { Fit, near, reddish, greenish } from './picture.mjs';

// --- Console lines (the same progress lines as the desktop program's)
export const line = {
    menu: /boot: main menu shown/,
    map: /boot: level-select map shown/,
    level: /boot: gameplay page shown/,
    playable: (l) => new RegExp(`boot: level ${l} playable`),
    points: (l) => new RegExp(`boot: level ${l} first points`),
    won: (l) => new RegExp(`boot: level ${l} won`),
    window: (l) => new RegExp(`boot: level ${l} level-complete window asked for`),
};
// The game time (s) of a progress line ("... at 27.017 s (frame ...").
export function timeOf(text) {
    const m = text.match(/ at ([0-9.]+) s\b/);
    return m ? Number(m[1]) : NaN;
}

// --- The page's own counters.
// Module.broadsideStats(): firstFrameMs, firstMenuFrameMs, playableMs, fps,
// p99FrameMs, gameTime, page, gameState, portrait, paused, ticks, points, ...
export async function stats(page) {
    return page.evaluate('(window.Module && typeof Module.broadsideStats === "function") ? Module.broadsideStats() : null');
}
// Waits until the counter `expr` of the stats (a JS expression over `s`) holds.
export async function waitStats(page, expr, ms = 60000) {
    return page.waitFor(`(() => { const s = window.Module && Module.broadsideStats && Module.broadsideStats(); return s && (${expr}) ? s : null; })()`, ms, 100);
}

// --- Places (map points)
export const kPlay = { x: 420, y: 330 };            // the menu's play button
export const kRank = { x: 640, y: 420 };            // the menu's ranking button
export const kThumb = [null, { x: 190, y: 254 }, { x: 235, y: 198 }];   // level thumbs 1, 2 on the first map page
export const kNext = { x: 400, y: 345 };            // Next on the level-complete window
export const kPause = { x: 770, y: 25 };            // the header's pause button (screen point: right-anchored)
const kThumbFace = { r: 244, g: 228, b: 188 };
export const kParchment = { r: 224, g: 198, b: 147 };

// A map point to CSS pixels of a page of w x h CSS pixels.
export function cssOf(w, h, p) {
    const f = new Fit(w, h);
    return { x: f.mapX(p.x), y: f.py(p.y) };
}

export const unlocked = (pic, t) => near(pic.map(t.x - 13, t.y, 1), kThumbFace, 30) && near(pic.map(t.x + 13, t.y + 7, 1), kThumbFace, 30);
export const markerAt = (pic, t) => reddish(pic.map(t.x, t.y - 49)) && reddish(pic.map(t.x - 7, t.y - 59));
export const menuShown = (pic) => greenish(pic.map(380, 300)) && greenish(pic.map(420, 380)) && near(pic.map(420, 330), { r: 255, g: 255, b: 255 }, 30);
// The header: dark wood between the frames, the pause button's red.
export const headerShown = (pic) => near(pic.screen(250, 20), { r: 58, g: 34, b: 16 }, 30) && reddish(pic.screen(770 - 2 * pic.fit.crop - 14, 25));
// The pause window: the red "Paused" banner, the green Resume button, parchment.
export const pauseShown = (pic) => {
    const cx = pic.fit.visibleW / 2;
    return greenish(pic.screen(cx - 60, 229)) && greenish(pic.screen(cx + 60, 229)) && reddish(pic.screen(cx - 70, 128)) &&
        near(pic.screen(cx - 130, 200), kParchment, 35);
};
// The level-complete window: parchment round its middle, the green Next
// button right of the middle (the blue Replay plank sits left of it).
export const completeShown = (pic) => {
    const cx = pic.fit.visibleW / 2, cy = 240;
    return [[0, 50], [-150, 60], [150, -90]].every(([dx, dy]) => near(pic.screen(cx + dx, cy + dy), kParchment, 35)) &&
        greenish(pic.screen(cx + 20, cy + 100)) && greenish(pic.screen(cx + 110, cy + 100));
};
