/*
 * Renders notes and noises into mono float buffers and writes buffers as 16-bit WAV files. A voice
 * starts from a silent buffer of the needed length, fills it sample by sample with an oscillator
 * or noise times an envelope, and ends in a filter, a fade or a release ramp. Callers can then
 * layer results with Mix, set the level with Normalise, add the room and hand them to a writer.
 * The phases, filters and noise generators a voice uses live inside one call, so equal arguments
 * give equal samples.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace snd {

namespace {
constexpr double kTwoPi = 6.283185307179586;
}

// --- Noise

float Noise::Next() {
    // Xorshift: the three steps scramble the 32-bit state in place, and changing a shift or their
    // order changes every sound made from noise.
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    // Dividing by 2^31 gives 0 … 2, and taking 1 away centres it: a state of 3221225472 gives 0.5.
    return static_cast<float>(s_ / 2147483648.0 - 1.0);
}

// --- Helpers

int Samples(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }
Buffer Silence(double seconds) { return Buffer(static_cast<size_t>(Samples(seconds)), 0.0f); }
// Note 69 is 440 Hz and 12 steps double it: 81 gives 880, 57 gives 220.
double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

void Mix(Buffer& dst, const Buffer& src, int offset, float gain) {
    // A negative offset drops the whole of src, not just the part before the start.
    if (offset < 0) return;
    if (dst.size() < src.size() + static_cast<size_t>(offset)) dst.resize(src.size() + offset, 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[i + offset] += src[i] * gain;
}

void Normalise(Buffer& b, double dbfs) {
    float peak = 0;
    for (float v : b) peak = std::max(peak, std::fabs(v));
    // Silence has no peak to scale by; leaving here avoids a division by zero.
    if (peak <= 0) return;
    // For -6 dBFS the target is about 0.501, so a peak of 0.25 gets a gain of about 2: quiet
    // buffers are raised as well as loud ones lowered.
    float g = static_cast<float>(std::pow(10.0, dbfs / 20.0) / peak);
    for (float& v : b) v *= g;
}

void FadeOut(Buffer& b, double seconds) {
    // A fade longer than the buffer is shortened to it. With n = 4 the last samples are scaled by
    // 1, 0.75, 0.5 and 0.25, so the final one is small but not zero.
    int n = std::min<int>(Samples(seconds), static_cast<int>(b.size()));
    for (int i = 0; i < n; ++i) b[b.size() - n + i] *= static_cast<float>(1.0 - double(i) / n);
}

// --- Filters (RBJ cookbook)

float Biquad::Process(float x) {
    // Transposed direct form II: z1 and z2 carry the history between calls. z1 takes in the old
    // z2, so it has to be updated first.
    double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return static_cast<float>(y);
}

Biquad Biquad::LowPass(double hz, double q) {
    // The cap at 0.45 of the rate (19845 Hz) keeps w below pi, where the formulas hold.
    double w = kTwoPi * std::min(hz, kRate * 0.45) / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
    double a0 = 1 + alpha;
    Biquad f;
    // Every coefficient is divided by a0 here, so Process needs no a0 of its own.
    f.b0 = (1 - c) / 2 / a0;
    f.b1 = (1 - c) / a0;
    f.b2 = (1 - c) / 2 / a0;
    f.a1 = -2 * c / a0;
    f.a2 = (1 - alpha) / a0;
    return f;
}

Biquad Biquad::HighPass(double hz, double q) {
    double w = kTwoPi * hz / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
    double a0 = 1 + alpha;
    Biquad f;
    // The three b values add up to zero, which is what removes a constant offset.
    f.b0 = (1 + c) / 2 / a0;
    f.b1 = -(1 + c) / a0;
    f.b2 = (1 + c) / 2 / a0;
    f.a1 = -2 * c / a0;
    f.a2 = (1 - alpha) / a0;
    return f;
}

Biquad Biquad::BandPass(double hz, double q) {
    double w = kTwoPi * std::min(hz, kRate * 0.45) / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
    double a0 = 1 + alpha;
    Biquad f;
    // With alpha on top the gain at the centre is 1, whatever q is; q only sets the width.
    f.b0 = alpha / a0;
    f.b1 = 0;
    f.b2 = -alpha / a0;
    f.a1 = -2 * c / a0;
    f.a2 = (1 - alpha) / a0;
    return f;
}

void LowPass(Buffer& b, double hz, double q) {
    // The filter starts with empty history, so nothing carries over from one buffer to the next.
    Biquad f = Biquad::LowPass(hz, q);
    for (float& v : b) v = f.Process(v);
}

void HighPass(Buffer& b, double hz, double q) {
    Biquad f = Biquad::HighPass(hz, q);
    for (float& v : b) v = f.Process(v);
}

// --- Voices

Buffer Tone(double hz, double seconds, double decay, double glideTo, double attack) {
    Buffer out = Silence(seconds);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        // The glide is geometric, even in musical steps: from 400 to 100 Hz it passes 200 Hz at
        // half time.
        double f = glideTo > 0 ? hz * std::pow(glideTo / hz, t / seconds) : hz;
        // The phase is summed up because f changes; sin(kTwoPi * f * t) would bend the pitch
        // wrongly during a glide.
        phase += kTwoPi * f / kRate;
        double env = std::min(1.0, t / attack) * std::exp(-t / decay);
        out[i] = static_cast<float>(std::sin(phase) * env);
    }
    // The decay may still be audible at the end; the short fade avoids a click there.
    FadeOut(out, 0.005);
    return out;
}

Buffer Bell(double hz, double seconds, double brightness) {
    static const double kRatio[6] = {1.0, 2.0, 2.76, 4.07, 5.4, 8.93};
    static const double kAmp[6] = {1.0, 0.6, 0.45, 0.3, 0.22, 0.1};
    static const double kDecay[6] = {1.0, 0.7, 0.5, 0.35, 0.25, 0.15};
    Buffer out = Silence(seconds);
    for (int p = 0; p < 6; ++p) {
        double f = hz * kRatio[p];
        // Partials near or above half the sample rate would fold back as false tones. At 3000 Hz
        // the last one (26790 Hz) is left out, the one before (16200 Hz) stays.
        if (f > kRate * 0.45) continue;
        double amp = kAmp[p] * (p == 0 ? 1 : brightness);
        // Higher partials die sooner: a 2 s bell has time constants from 0.9 s down to 0.135 s.
        double d = seconds * 0.45 * kDecay[p];
        for (size_t i = 0; i < out.size(); ++i) {
            double t = double(i) / kRate;
            double env = std::min(1.0, t / 0.002) * std::exp(-t / d);
            // The offset p, in radians, keeps the partials from starting in step.
            out[i] += static_cast<float>(std::sin(kTwoPi * f * t + p) * amp * env);
        }
    }
    FadeOut(out, 0.01);
    return out;
}

Buffer Pluck(double hz, double seconds, double damping, uint32_t seed) {
    Buffer out = Silence(seconds);
    // The length of the delay line sets the pitch: 440 Hz gives 100 samples. At least 2 are needed
    // so that next differs from idx.
    int n = std::max(2, static_cast<int>(kRate / hz));
    std::vector<float> line(static_cast<size_t>(n));
    Noise noise(seed);
    // A softened excitation: noise through a short average.
    float prev = 0;
    for (float& v : line) {
        float x = noise.Next();
        v = 0.5f * (x + prev);
        prev = x;
    }
    size_t idx = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        size_t next = (idx + 1) % line.size();
        // Averaging two neighbours on each pass wears off the high frequencies first; damping
        // below 1 also shortens the whole note.
        float y = static_cast<float>(damping * 0.5 * (line[idx] + line[next]));
        out[i] = line[idx];
        line[idx] = y;
        idx = next;
    }
    LowPass(out, std::min(6000.0, hz * 8));
    FadeOut(out, 0.02);
    return out;
}

namespace {
// Band-limited saw by summing harmonics below Nyquist.
double SawAt(double phase, double hz) {
    // At 1000 Hz this gives 19 harmonics, at 440 Hz the cap of 40. The margin below half the rate
    // also leaves room for the callers' vibrato.
    int harmonics = std::max(1, std::min(40, static_cast<int>(kRate * 0.45 / hz)));
    double s = 0;
    for (int k = 1; k <= harmonics; ++k) s += std::sin(phase * k) / k;
    // The sum peaks at about 1.85, so this brings it close to 1.
    return s * 0.55;
}
// Vibrato fades in after the note has settled.
double Smoothish(double t) { return std::min(1.0, std::max(0.0, (t - 0.12) / 0.2)); }
}  // namespace

Buffer Fiddle(double hz, double seconds, double release) {
    Buffer out = Silence(seconds + release);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        double vib = std::sin(kTwoPi * 5.6 * t) * 0.006 * Smoothish(t);
        phase += kTwoPi * hz * (1 + vib) / kRate;
        double env = std::min(1.0, t / 0.035);
        if (t > seconds) env *= std::max(0.0, 1 - (t - seconds) / release);
        env *= 0.85 + 0.15 * std::exp(-t / 0.12);   // bow bite at the start
        out[i] = static_cast<float>(SawAt(phase, hz) * env);
    }
    // Body formants of a small fiddle.
    Biquad f1 = Biquad::BandPass(1100, 1.2), f2 = Biquad::BandPass(2600, 1.6);
    Biquad lp = Biquad::LowPass(4200);
    for (float& v : out) {
        // Both formants must see the raw sample, so it is kept before v is overwritten.
        float x = v;
        v = lp.Process(0.35f * x + 0.9f * f1.Process(x) + 0.5f * f2.Process(x));
    }
    return out;
}

Buffer Brass(double hz, double seconds, double release) {
    Buffer out = Silence(seconds + release);
    double phase = 0;
    Biquad lp = Biquad::LowPass(600, 0.9);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        phase += kTwoPi * hz * (1 + 0.003 * std::sin(kTwoPi * 5 * t)) / kRate;
        double env = std::min(1.0, t / 0.04);
        if (t > seconds) env *= std::max(0.0, 1 - (t - seconds) / release);
        // The tone opens as it swells, like a horn.
        double open = 600 + 2400 * std::min(1.0, t / 0.08) * env;
        // The cutoff moves with each sample, so the filter is rebuilt but inherits z1 and z2.
        // Without them it would forget its past at every step. At t = 0.04 the cutoff is 1800 Hz.
        lp = [&] {
            Biquad f = Biquad::LowPass(open, 0.9);
            f.z1 = lp.z1;
            f.z2 = lp.z2;
            return f;
        }();
        out[i] = lp.Process(static_cast<float>(SawAt(phase, hz) * env));
    }
    return out;
}

Buffer Reed(double hz, double seconds, double release) {
    Buffer out = Silence(seconds + release);
    double p1 = 0, p2 = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        // The two voices sit 0.3 % above and below the pitch: at 440 Hz they beat about 2.6 times
        // a second.
        p1 += kTwoPi * hz * 1.003 / kRate;
        p2 += kTwoPi * hz * 0.997 / kRate;
        double env = std::min(1.0, t / 0.02);
        if (t > seconds) env *= std::max(0.0, 1 - (t - seconds) / release);
        // tanh flattens the sines towards square waves, and the low-pass after the loop softens
        // the edges.
        double a = std::tanh(std::sin(p1) * 3) + std::tanh(std::sin(p2) * 3) * 0.8;
        out[i] = static_cast<float>(a * env * 0.3);
    }
    LowPass(out, 2200, 0.8);
    return out;
}

Buffer NoiseHit(double seconds, double centreHz, double q, double decay, uint32_t seed) {
    Buffer out = Silence(seconds);
    Noise n(seed);
    Biquad f = Biquad::BandPass(centreHz, q);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        double env = std::min(1.0, t / 0.001) * std::exp(-t / decay);
        out[i] = static_cast<float>(f.Process(n.Next()) * env);
    }
    FadeOut(out, 0.005);
    return out;
}

// --- Space

namespace {
// Echo with feedback: a sample returns after buf.size() calls, and again and again scaled by fb,
// which must stay below 1 for the tail to die away. damp low-passes the loop, so later echoes get
// duller.
struct Comb {
    std::vector<float> buf;
    size_t i = 0;
    float fb, damp, store = 0;
    Comb(int n, float f, float d) : buf(static_cast<size_t>(n), 0.0f), fb(f), damp(d) {}
    float Process(float x) {
        float y = buf[i];
        store = y * (1 - damp) + store * damp;
        buf[i] = x + store * fb;
        i = (i + 1) % buf.size();
        return y;
    }
};
// Thickens the echoes: a single 1 comes out as -1 at once, then as 1, 0.5, 0.25 at intervals of n
// samples.
struct AllPass {
    std::vector<float> buf;
    size_t i = 0;
    explicit AllPass(int n) : buf(static_cast<size_t>(n), 0.0f) {}
    float Process(float x) {
        float b = buf[i];
        float y = -x + b;
        buf[i] = x + b * 0.5f;
        i = (i + 1) % buf.size();
        return y;
    }
};
}  // namespace

// The input must be neither left nor right, since each output is cleared before the input is read.
// The outputs are as long as the input, so a tail needs silence at its end to ring out in.
void Reverb(const Buffer& in, Buffer& left, Buffer& right, double size, double damp) {
    static const int kCombs[4] = {1116, 1188, 1277, 1356};
    static const int kAll[2] = {556, 441};
    for (int ch = 0; ch < 2; ++ch) {
        std::vector<Comb> combs;
        // The second channel's delays are 23 samples longer, which makes the two sides differ and
        // sound wide.
        for (int c : kCombs) combs.emplace_back(c + ch * 23, static_cast<float>(size), static_cast<float>(damp));
        std::vector<AllPass> alls;
        for (int a : kAll) alls.emplace_back(a + ch * 23);
        Buffer& out = ch == 0 ? left : right;
        out.assign(in.size(), 0.0f);
        for (size_t i = 0; i < in.size(); ++i) {
            float x = in[i] * 0.25f, y = 0;
            for (auto& c : combs) y += c.Process(x);
            for (auto& a : alls) y = a.Process(y);
            out[i] = y;
        }
    }
}

// --- Output

namespace {
void Put16(std::FILE* f, uint16_t v) {
    // Low byte first, as WAV demands, whatever the host's byte order: 0x1234 is written as 34 12.
    std::fputc(v & 0xff, f);
    std::fputc(v >> 8, f);
}
void Put32(std::FILE* f, uint32_t v) {
    Put16(f, v & 0xffff);
    Put16(f, v >> 16);
}
int16_t ToPcm(float v, Noise& dither) {
    // Two random values, halved, give triangular dither of up to one step either way, which turns
    // rounding distortion into faint noise.
    double x = v * 32767.0 + (dither.Next() + dither.Next()) * 0.5;
    return static_cast<int16_t>(std::clamp(std::lround(x), -32768L, 32767L));
}
bool Write(const std::string& path, const Buffer* ch[], int channels) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    // The first channel sets the length, so every other one must hold at least as many samples.
    uint32_t frames = static_cast<uint32_t>(ch[0]->size());
    uint32_t data = frames * channels * 2;
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36.
    Put32(f, 36 + data);
    std::fwrite("WAVEfmt ", 1, 8, f);
    Put32(f, 16);
    Put16(f, 1);
    Put16(f, static_cast<uint16_t>(channels));
    Put32(f, kRate);
    Put32(f, kRate * channels * 2);
    Put16(f, static_cast<uint16_t>(channels * 2));
    Put16(f, 16);
    std::fwrite("data", 1, 4, f);
    Put32(f, data);
    // A fixed seed keeps the output identical from run to run.
    Noise dither(12345);
    for (uint32_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) Put16(f, static_cast<uint16_t>(ToPcm((*ch[c])[i], dither)));
    bool ok = std::ferror(f) == 0;
    // Closing flushes the last bytes and can fail itself; it stands first so that the file is
    // closed even after an earlier error.
    return std::fclose(f) == 0 && ok;
}
}  // namespace

bool WriteWav(const std::string& path, const Buffer& mono) {
    const Buffer* ch[1] = {&mono};
    return Write(path, ch, 1);
}

bool WriteWavStereo(const std::string& path, const Buffer& left, const Buffer& right) {
    const Buffer* ch[2] = {&left, &right};
    return Write(path, ch, 2);
}

}  // namespace snd
