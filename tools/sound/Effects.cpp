// --- The sound effects, one function per sound id.
#include "Effects.h"

#include <algorithm>
#include <cmath>

namespace snd {
namespace {

// Pentatonic steps of the combo climb, D major pentatonic from A4.
const double kComboNotes[5] = {69, 71, 74, 76, 78};

Buffer Click() {
    Buffer b = Tone(1400, 0.07, 0.012, 800);
    Mix(b, NoiseHit(0.03, 3200, 2.5, 0.004, 11), 0, 0.5f);
    Mix(b, Tone(420, 0.07, 0.02), 0, 0.35f);
    return b;
}

Buffer LevelBegin() {
    // A ship's bell, then a rising three-note call on a horn.
    Buffer b = Bell(MidiHz(74), 1.6, 0.8);
    for (float& v : b) v *= 0.7f;
    const double notes[3] = {62, 66, 69};
    for (int i = 0; i < 3; ++i) {
        Buffer n = Brass(MidiHz(notes[i]), i == 2 ? 0.45 : 0.16, 0.15);
        Mix(b, n, Samples(0.18 + i * 0.2), 0.55f);
    }
    return b;
}

Buffer LevelShow() {
    Buffer b = Bell(MidiHz(81), 0.9, 0.5);
    Mix(b, Bell(MidiHz(86), 0.9, 0.5), Samples(0.12), 0.9f);
    return b;
}

Buffer Shoot() {
    // A soft cannon thump: a falling low sine and a puff of air.
    Buffer b = Tone(120, 0.35, 0.09, 45, 0.002);
    Buffer puff = NoiseHit(0.3, 700, 0.7, 0.07, 21);
    LowPass(puff, 1800);
    Mix(b, puff, 0, 0.9f);
    Mix(b, NoiseHit(0.02, 2500, 1.0, 0.004, 22), 0, 0.3f);
    return b;
}

Buffer Hit() {
    // Ball against ball: two quick clacks with a woody ring.
    Buffer b = Tone(1900, 0.12, 0.012);
    Mix(b, NoiseHit(0.04, 2600, 3, 0.006, 31), 0, 0.6f);
    Mix(b, Tone(2300, 0.1, 0.01), Samples(0.028), 0.5f);
    Mix(b, Tone(640, 0.12, 0.03), 0, 0.3f);
    return b;
}

Buffer Burst() {
    // A glassy pop with a sparkle on top.
    Buffer b = Tone(520, 0.2, 0.05, 1300, 0.002);
    Mix(b, NoiseHit(0.06, 1800, 1.2, 0.012, 41), 0, 0.5f);
    Noise n(42);
    for (int i = 0; i < 6; ++i) {
        double f = 3000 + (n.Next() + 1) * 1500;
        Mix(b, Tone(f, 0.15, 0.03), Samples(0.03 + i * 0.025), 0.16f);
    }
    return b;
}

Buffer ComboStep(int step) {
    double note = kComboNotes[step];
    Buffer b = Bell(MidiHz(note), 0.8, 0.6);
    Mix(b, Bell(MidiHz(note + 12), 0.6, 0.3), Samples(0.01), 0.45f);
    Mix(b, Tone(MidiHz(note + 19), 0.4, 0.1), Samples(0.06), 0.15f * (1 + step * 0.2f));
    // Higher steps ring a little brighter.
    Mix(b, Burst(), 0, 0.25f);
    return b;
}

Buffer LevelComplete() {
    // D major fanfare: D F# A, then a held D with a fifth above.
    struct N {
        double note, at, len;
    };
    const N notes[] = {{62, 0.0, 0.14}, {66, 0.16, 0.14}, {69, 0.32, 0.14}, {74, 0.5, 0.7}, {69, 0.5, 0.7}, {66, 0.5, 0.7}};
    Buffer b;
    for (const N& n : notes) Mix(b, Brass(MidiHz(n.note), n.len, 0.25), Samples(n.at), 0.4f);
    Mix(b, Bell(MidiHz(86), 1.2, 0.5), Samples(0.5), 0.35f);
    Mix(b, Bell(MidiHz(90), 1.1, 0.5), Samples(0.62), 0.25f);
    return b;
}

Buffer Warning() {
    Buffer b = Bell(MidiHz(52), 0.7, 0.7);
    Mix(b, Bell(MidiHz(52), 0.9, 0.7), Samples(0.42), 1.0f);
    LowPass(b, 2500);
    return b;
}

Buffer Lost() {
    // A sinking "wah-wah" on the horn, the last note sagging.
    const double notes[4] = {57, 56, 55, 54};
    Buffer b;
    for (int i = 0; i < 4; ++i) {
        double len = i == 3 ? 0.9 : 0.3;
        Buffer n = Brass(MidiHz(notes[i]), len, 0.2);
        if (i == 3) {
            // Let the last note droop by a semitone.
            Buffer d = Silence(len + 0.2);
            double phase = 0;
            for (size_t k = 0; k < d.size(); ++k) {
                double t = double(k) / kRate;
                double f = MidiHz(54 - std::min(1.0, t / len));
                phase += 6.283185307 * f / kRate;
                double env = std::min(1.0, t / 0.04) * (t > len ? std::max(0.0, 1 - (t - len) / 0.2) : 1.0);
                d[k] = static_cast<float>((std::sin(phase) + 0.4 * std::sin(2 * phase) + 0.2 * std::sin(3 * phase)) * env * 0.5);
            }
            n = d;
        }
        Mix(b, n, Samples(i * 0.34), 0.6f);
    }
    LowPass(b, 1800);
    return b;
}

Buffer Bomb() {
    Buffer b = Tone(80, 1.2, 0.35, 28, 0.002);
    Buffer rumble = NoiseHit(1.2, 180, 0.5, 0.35, 51);
    LowPass(rumble, 400);
    Mix(b, rumble, 0, 1.6f);
    Buffer crack = NoiseHit(0.15, 1500, 0.6, 0.03, 52);
    Mix(b, crack, 0, 0.7f);
    return b;
}

Buffer BackUp() {
    // A reversed whoosh sliding down: noise swept from high to low, swelling.
    Buffer b = Silence(0.7);
    Noise n(61);
    Biquad f = Biquad::BandPass(3000, 2);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / kRate;
        double hz = 3200 * std::pow(300.0 / 3200.0, t / 0.7);
        Biquad g = Biquad::BandPass(hz, 2.5);
        g.z1 = f.z1;
        g.z2 = f.z2;
        f = g;
        double env = std::pow(t / 0.7, 1.5) * (t > 0.62 ? (0.7 - t) / 0.08 : 1.0);
        b[i] = static_cast<float>(f.Process(n.Next()) * env);
    }
    Mix(b, Tone(700, 0.7, 0.6, 180, 0.3), 0, 0.25f);
    return b;
}

Buffer ClockTick() {
    Buffer b = Tone(2400, 0.05, 0.008);
    Mix(b, NoiseHit(0.03, 3500, 3, 0.004, 71), 0, 0.4f);
    Buffer tock = Tone(1500, 0.06, 0.01);
    Mix(tock, NoiseHit(0.03, 2200, 3, 0.005, 72), 0, 0.4f);
    Mix(b, tock, Samples(0.45), 0.9f);
    return b;
}

Buffer NewRecord() {
    const double notes[6] = {74, 78, 81, 86, 90, 93};
    Buffer b;
    for (int i = 0; i < 6; ++i) Mix(b, Bell(MidiHz(notes[i]), 0.9, 0.6), Samples(i * 0.08), 0.5f);
    Noise n(81);
    for (int i = 0; i < 14; ++i) Mix(b, Tone(4000 + (n.Next() + 1) * 2000, 0.12, 0.03), Samples(0.3 + i * 0.04), 0.08f);
    return b;
}

Buffer CoinSound() {
    Buffer b = Bell(MidiHz(83), 0.5, 1.2);
    Mix(b, Bell(MidiHz(88), 0.6, 1.2), Samples(0.08), 1.0f);
    HighPass(b, 500);
    return b;
}

}  // namespace

std::vector<Effect> AllEffects() {
    std::vector<Effect> e;
    e.push_back({1, Click()});
    e.push_back({2, LevelBegin()});
    e.push_back({3, LevelShow()});
    e.push_back({4, Shoot()});
    e.push_back({5, Hit()});
    e.push_back({6, Burst()});
    for (int s = 0; s < 5; ++s) e.push_back({7 + s, ComboStep(s)});
    e.push_back({12, LevelComplete()});
    e.push_back({13, Warning()});
    e.push_back({14, Lost()});
    e.push_back({15, Bomb()});
    e.push_back({16, BackUp()});
    e.push_back({17, ClockTick()});
    e.push_back({18, NewRecord()});
    e.push_back({19, CoinSound()});
    for (auto& x : e) {
        // A short fade-in guards against clicks at the start of any effect.
        for (int i = 0; i < 32 && i < static_cast<int>(x.samples.size()); ++i) x.samples[i] *= i / 32.0f;
        FadeOut(x.samples, 0.01);
        // Peak at −3 dBFS, but no effect louder on average than about −17 dBFS
        // RMS, so long noisy sounds do not jump out over short clicks.
        Normalise(x.samples, -3);
        double sum = 0;
        for (float v : x.samples) sum += double(v) * v;
        double rms = std::sqrt(sum / std::max<size_t>(1, x.samples.size()));
        const double kMaxRms = 0.14;
        if (rms > kMaxRms)
            for (float& v : x.samples) v *= static_cast<float>(kMaxRms / rms);
    }
    return e;
}

}  // namespace snd
