#pragma once
// --- Synthesis helpers of the sound baker
// Mono float buffers at 44100 Hz, a few oscillators, envelopes, filters, a
// plucked string, a bell, a small reverb, and the WAV writer. Everything is
// deterministic: noise comes from a seeded generator.
#include <cstdint>
#include <string>
#include <vector>

namespace snd {

constexpr int kRate = 44100;
using Buffer = std::vector<float>;

// --- Noise
class Noise {
public:
    explicit Noise(uint32_t seed) : s_(seed * 747796405u + 2891336453u) {}
    float Next();   // uniform −1 … 1

private:
    uint32_t s_;
};

// --- Helpers
Buffer Silence(double seconds);
int Samples(double seconds);
double MidiHz(double note);
// Adds src into dst starting at sample offset (dst grows as needed), scaled.
void Mix(Buffer& dst, const Buffer& src, int offset, float gain = 1);
// Peak normalise to the given level in dBFS.
void Normalise(Buffer& b, double dbfs);
void FadeOut(Buffer& b, double seconds);

// --- Filters
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double z1 = 0, z2 = 0;
    float Process(float x);
    static Biquad LowPass(double hz, double q = 0.707);
    static Biquad HighPass(double hz, double q = 0.707);
    static Biquad BandPass(double hz, double q);
};
void LowPass(Buffer& b, double hz, double q = 0.707);
void HighPass(Buffer& b, double hz, double q = 0.707);

// --- Voices (each returns a new buffer of the note's length plus release)
// Sine with exponential decay; `glideTo` > 0 slides the pitch.
Buffer Tone(double hz, double seconds, double decay, double glideTo = 0, double attack = 0.003);
// Inharmonic bell partials, decaying.
Buffer Bell(double hz, double seconds, double brightness = 1);
// Karplus–Strong plucked string.
Buffer Pluck(double hz, double seconds, double damping, uint32_t seed);
// A bowed, vibrato-ed fiddle-like note (band-limited saw through a formant).
Buffer Fiddle(double hz, double seconds, double release = 0.09);
// A brass-like note for fanfares.
Buffer Brass(double hz, double seconds, double release = 0.12);
// A reed chord tone (squeeze-box): two detuned pulse waves.
Buffer Reed(double hz, double seconds, double release = 0.08);
// Noise burst through a band-pass, with a decay.
Buffer NoiseHit(double seconds, double centreHz, double q, double decay, uint32_t seed);

// --- Space
// A small stereo room (Schroeder): returns left and right wet signals.
void Reverb(const Buffer& in, Buffer& left, Buffer& right, double size, double damp);

// --- Output
bool WriteWav(const std::string& path, const Buffer& mono);
bool WriteWavStereo(const std::string& path, const Buffer& left, const Buffer& right);

}  // namespace snd
