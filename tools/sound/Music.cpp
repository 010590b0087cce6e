// --- The music loop: a sea shanty in D minor, 6/8, 32 bars (A B A' C).
// Bass on the strong beats, plucked chords on the off-beats, a frame drum,
// the tune on a fiddle in A, on a squeeze-box in B, fiddle with a whistle an
// octave up in A', and a lighter bridge C that turns back home to the start. Rendered twice over and the second pass kept, so every
// tail that rings past the end is already in the start: the loop is seamless.
#include <cmath>

#include "Effects.h"

namespace snd {
namespace {

constexpr int kEighth = 11606;      // samples per eighth note (dotted quarter ≈ 76 bpm)
constexpr int kBarEighths = 6;
constexpr int kBars = 32;
constexpr int kLoop = kEighth * kBarEighths * kBars;

struct Note {
    int pitch;    // MIDI note, 0 = rest
    int eighths;
};

using Bar = std::vector<Note>;

const Bar kTune[kBars] = {
    // A
    {{69, 2}, {74, 1}, {74, 2}, {76, 1}},
    {{77, 2}, {76, 1}, {74, 2}, {72, 1}},
    {{74, 2}, {69, 1}, {65, 2}, {69, 1}},
    {{76, 3}, {73, 2}, {69, 1}},
    {{69, 2}, {74, 1}, {74, 2}, {77, 1}},
    {{79, 2}, {77, 1}, {76, 2}, {72, 1}},
    {{74, 2}, {70, 1}, {73, 2}, {76, 1}},
    {{74, 4}, {0, 2}},
    // B
    {{77, 2}, {77, 1}, {81, 2}, {77, 1}},
    {{76, 2}, {79, 1}, {76, 2}, {72, 1}},
    {{74, 2}, {77, 1}, {81, 2}, {77, 1}},
    {{76, 3}, {69, 3}},
    {{72, 2}, {77, 1}, {81, 2}, {84, 1}},
    {{79, 2}, {76, 1}, {79, 2}, {72, 1}},
    {{70, 2}, {74, 1}, {73, 2}, {76, 1}},
    {{74, 3}, {69, 3}},
    // A'
    {{69, 1}, {72, 1}, {74, 1}, {74, 1}, {76, 1}, {77, 1}},
    {{77, 2}, {76, 1}, {74, 1}, {76, 1}, {72, 1}},
    {{74, 2}, {69, 1}, {65, 1}, {67, 1}, {69, 1}},
    {{76, 2}, {77, 1}, {76, 2}, {73, 1}},
    {{69, 1}, {72, 1}, {74, 1}, {74, 2}, {77, 1}},
    {{79, 2}, {81, 1}, {79, 2}, {76, 1}},
    {{74, 2}, {70, 1}, {73, 1}, {76, 1}, {79, 1}},
    {{74, 4}, {69, 2}},
    // C
    {{70, 2}, {74, 1}, {79, 2}, {77, 1}},
    {{77, 2}, {74, 1}, {69, 3}},
    {{72, 2}, {76, 1}, {79, 2}, {76, 1}},
    {{77, 3}, {81, 3}},
    {{82, 2}, {81, 1}, {79, 2}, {77, 1}},
    {{79, 2}, {74, 1}, {70, 2}, {74, 1}},
    {{73, 2}, {76, 1}, {81, 2}, {79, 1}},
    {{76, 3}, {73, 2}, {69, 1}},
};

struct Chord {
    int bass;                 // MIDI bass root
    std::vector<int> notes;   // the strummed voicing
};

const Chord kDm{38, {62, 65, 69}}, kC{36, {60, 64, 67}}, kA7{45, {61, 64, 67, 69}}, kA{45, {61, 64, 69}},
    kBb{46, {62, 65, 70}}, kF{41, {60, 65, 69}}, kGm{43, {62, 67, 70}};

// Two half-bar chords per bar.
const Chord* const kChords[kBars][2] = {
    {&kDm, &kDm}, {&kC, &kC}, {&kDm, &kDm}, {&kA7, &kA7}, {&kDm, &kDm}, {&kC, &kC}, {&kBb, &kA}, {&kDm, &kDm},
    {&kF, &kF},   {&kC, &kC}, {&kDm, &kDm}, {&kA, &kA},   {&kF, &kF},   {&kC, &kC}, {&kGm, &kA}, {&kDm, &kDm},
    {&kDm, &kDm}, {&kC, &kC}, {&kDm, &kDm}, {&kA7, &kA7}, {&kDm, &kDm}, {&kC, &kC}, {&kBb, &kA}, {&kDm, &kDm},
    {&kGm, &kGm}, {&kDm, &kDm}, {&kC, &kC}, {&kF, &kF},   {&kBb, &kBb}, {&kGm, &kGm}, {&kA, &kA}, {&kA7, &kA7},
};

Buffer Bass(double hz, double seconds) {
    Buffer b = Silence(seconds);
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / kRate;
        phase += 6.283185307 * hz / kRate;
        double env = std::min(1.0, t / 0.006) * std::exp(-t / 0.45);
        double tri = std::asin(std::sin(phase)) * 0.6366;
        b[i] = static_cast<float>((std::sin(phase) * 0.8 + tri * 0.4 + std::sin(2 * phase) * 0.15) * env);
    }
    FadeOut(b, 0.03);
    return b;
}

Buffer Drum(bool strong, uint32_t seed) {
    Buffer b = Tone(strong ? 95 : 120, 0.3, strong ? 0.11 : 0.07, strong ? 55 : 75, 0.002);
    Buffer skin = NoiseHit(0.1, 900, 0.8, 0.02, seed);
    Mix(b, skin, 0, 0.25f);
    return b;
}

Buffer Tap(uint32_t seed) { return NoiseHit(0.06, 2400, 1.5, 0.012, seed); }

Buffer Whistle(double hz, double seconds) {
    Buffer b = Silence(seconds + 0.06);
    double phase = 0;
    Noise n(99);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / kRate;
        phase += 6.283185307 * hz * (1 + 0.004 * std::sin(6.283185307 * 5.2 * t)) / kRate;
        double env = std::min(1.0, t / 0.03) * (t > seconds ? std::max(0.0, 1 - (t - seconds) / 0.06) : 1.0);
        b[i] = static_cast<float>((std::sin(phase) + 0.05 * n.Next()) * env);
    }
    return b;
}

}  // namespace

void Music(Buffer& left, Buffer& right) {
    const int total = kLoop * 2;
    Buffer melody(total + kRate * 2, 0.0f), guitar(melody.size(), 0.0f), bass(melody.size(), 0.0f),
        drums(melody.size(), 0.0f), pad(melody.size(), 0.0f);
    const double eighth = double(kEighth) / kRate;
    uint32_t seed = 1;
    for (int pass = 0; pass < 2; ++pass) {
        for (int bar = 0; bar < kBars; ++bar) {
            int barStart = pass * kLoop + bar * kBarEighths * kEighth;
            bool sectionB = bar >= 8 && bar < 16;
            bool sectionA2 = bar >= 16 && bar < 24;
            bool sectionC = bar >= 24;
            // Tune.
            int at = 0;
            for (const Note& n : kTune[bar]) {
                if (n.pitch > 0) {
                    double len = n.eighths * eighth * 0.92;
                    float accent = (at % 3 == 0) ? 1.0f : 0.8f;
                    if (sectionB) {
                        Mix(melody, Reed(MidiHz(n.pitch), len, 0.08), barStart + at * kEighth, 0.5f * accent);
                    } else {
                        Mix(melody, Fiddle(MidiHz(n.pitch), len), barStart + at * kEighth, 0.42f * accent);
                        if (sectionA2 || sectionC)
                            Mix(melody, Whistle(MidiHz(n.pitch + 12), len * 0.9), barStart + at * kEighth,
                                (sectionC ? 0.1f : 0.07f) * accent);
                    }
                }
                at += n.eighths;
            }
            // Accompaniment by half bar: bass on the beat, chord on the two off-beats.
            for (int half = 0; half < 2; ++half) {
                const Chord& c = *kChords[bar][half];
                int hs = barStart + half * 3 * kEighth;
                bool sameChord = half == 1 && kChords[bar][0] == kChords[bar][1];
                int bassNote = sameChord ? c.bass + 7 : c.bass;
                if (bassNote > 47) bassNote -= 12;
                Mix(bass, Bass(MidiHz(bassNote), eighth * 2.6), hs, 0.25f);
                for (int k = 1; k <= 2; ++k) {
                    int off = 0;
                    for (int note : c.notes) {
                        Mix(guitar, Pluck(MidiHz(note), 0.9, 0.996, seed++), hs + k * kEighth + off,
                            k == 1 ? 0.34f : 0.26f);
                        off += Samples(0.011);   // a quick strum, low string first
                    }
                }
                if (sectionB || sectionA2 || sectionC) {
                    for (int note : c.notes)
                        Mix(pad, Reed(MidiHz(note - 12), eighth * 2.8, 0.1), hs, sectionB ? 0.075f : 0.05f);
                }
                // The bridge drops to one drum beat a bar, for breathing space.
                if (!sectionC || half == 0) Mix(drums, Drum(half == 0, seed++), hs, half == 0 ? 0.36f : 0.22f);
                if (!sectionC) Mix(drums, Tap(seed++), hs + 2 * kEighth, 0.1f);
            }
        }
    }
    // Stereo mix with a light room.
    Buffer send(melody.size(), 0.0f);
    for (size_t i = 0; i < send.size(); ++i) send[i] = melody[i] * 0.6f + guitar[i] * 0.5f + pad[i] * 0.5f + drums[i] * 0.2f;
    Buffer wetL, wetR;
    Reverb(send, wetL, wetR, 0.8, 0.35);
    left.assign(kLoop, 0.0f);
    right.assign(kLoop, 0.0f);
    for (int i = 0; i < kLoop; ++i) {
        size_t s = static_cast<size_t>(kLoop + i);
        float l = melody[s] * 0.8f + guitar[s] * 1.0f + bass[s] + drums[s] + pad[s] * 1.1f;
        float r = melody[s] * 1.0f + guitar[s] * 0.7f + bass[s] + drums[s] + pad[s] * 0.9f;
        left[i] = l + wetL[s] * 0.35f;
        right[i] = r + wetR[s] * 0.35f;
    }
    // Normalise both channels together to −6 dBFS.
    float peak = 0;
    for (int i = 0; i < kLoop; ++i) peak = std::max(peak, std::max(std::fabs(left[i]), std::fabs(right[i])));
    float g = peak > 0 ? static_cast<float>(std::pow(10.0, -6 / 20.0) / peak) : 1.0f;
    for (int i = 0; i < kLoop; ++i) {
        left[i] *= g;
        right[i] *= g;
    }
}

}  // namespace snd
