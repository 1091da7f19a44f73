// make_data: the sound effects, one small function per kind, in a table.
#include "tools/make_data/make_data.h"

#include <algorithm>
#include <cmath>

namespace make_data {

struct SoundArgs {
    std::vector<float>* buf;
    double dur;    // seconds
    double pitch;  // per-file factor, so two effects of one kind differ
    Rng* rng;
};

namespace {

double fade_out(double t, double dur) { return std::max(0.0, 1.0 - t / dur); }

void sweep(const SoundArgs& a, int wave, double f0, double f1, double decay)
{
    std::vector<float>& b = *a.buf;
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = (double)i / AUDIO_RATE, u = t / a.dur;
        // Glides by equal ratios, not equal steps: 1200 to 500 passes about 775 halfway. Both ends
        // must be above zero.
        double f = f0 * std::pow(f1 / f0, u) * a.pitch;
        double env = std::min(1.0, t / 0.003) * std::exp(-t * decay) * fade_out(t, a.dur);
        b[i] += (float)(env * oscillator(wave, phase, f, t));
        // Adding up the phase keeps the waveform unbroken while f changes; computing it from t
        // would not.
        phase += TWO_PI * f / AUDIO_RATE;
    }
}

void noise(const SoundArgs& a, double smooth, double decay, double swell)
{
    std::vector<float>& b = *a.buf;
    double lp = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = (double)i / AUDIO_RATE;
        // One-pole low-pass: a smaller smooth follows the random values more slowly, so 0.08
        // sounds duller than 0.6.
        lp += (a.rng->unit() * 2 - 1 - lp) * smooth;
        double env = std::min(1.0, t / (0.003 + swell * a.dur)) * std::exp(-t * decay) * fade_out(t, a.dur);
        b[i] += (float)(env * lp * 2.0);
    }
}

void se_blip(const SoundArgs& a) { sweep(a, WAVE_SQUARE, 880, 880, 14); }
void se_click(const SoundArgs& a) { sweep(a, WAVE_PULSE, 1400, 1200, 40); }
void se_shot(const SoundArgs& a) { sweep(a, WAVE_PULSE, 1200, 500, 10); }
void se_zap(const SoundArgs& a) { sweep(a, WAVE_SQUARE, 500, 1300, 4); }
void se_rise(const SoundArgs& a) { sweep(a, WAVE_TRIANGLE, 300, 1100, 1); }
void se_fall(const SoundArgs& a) { sweep(a, WAVE_TRIANGLE, 900, 220, 3); }
void se_buzz(const SoundArgs& a)
{
    sweep(a, WAVE_SQUARE, 180, 170, 1);
    // Scales what sweep wrote by 0.2 to 1.0, fourteen times a second, so it must run second.
    for (size_t i = 0; i < a.buf->size(); ++i) (*a.buf)[i] *= (float)(0.6 + 0.4 * std::sin(TWO_PI * 14 * i / AUDIO_RATE));
}
void se_hit(const SoundArgs& a)
{
    noise(a, 0.6, 25, 0);
    sweep(a, WAVE_SINE, 180, 70, 18);
}
void se_boom(const SoundArgs& a)
{
    noise(a, 0.08, 5, 0);
    sweep(a, WAVE_SINE, 90, 40, 6);
}
void se_hiss(const SoundArgs& a) { noise(a, 0.25, 2, 0.35); }
void se_chime(const SoundArgs& a)
{
    SoundArgs first = a, second = a;
    std::vector<float> tail(a.buf->size(), 0.0f);
    second.buf = &tail;
    sweep(first, WAVE_BELL, 1046, 1046, 9);
    second.pitch = a.pitch * 1.5;
    sweep(second, WAVE_BELL, 1046, 1046, 9);
    // This is a third of the length: with 900 samples the second note enters at 300, and the last
    // 300 of tail are dropped.
    size_t half = a.buf->size() / 3;
    for (size_t i = half; i < a.buf->size(); ++i) (*a.buf)[i] = (*a.buf)[i] * 0.3f + tail[i - half];
}

}  // namespace

const SoundKind SOUND_KINDS[] = {
    {"blip", se_blip}, {"click", se_click}, {"shot", se_shot}, {"zap", se_zap},   {"rise", se_rise},   {"fall", se_fall},
    {"buzz", se_buzz}, {"hit", se_hit},     {"boom", se_boom}, {"hiss", se_hiss}, {"chime", se_chime},
};
extern const int SOUND_KIND_COUNT = (int)(sizeof SOUND_KINDS / sizeof SOUND_KINDS[0]);

namespace {

std::vector<float> synth_sound(const Entry& e)
{
    Rng rng(fnv1a(e.path) ^ 0x5EEDull);
    std::vector<float> buf((size_t)((long)e.length_ms * AUDIO_RATE / 1000), 0.0f);
    // The draw shifts the pitch by semitones: 12 gives 2^(6/12), about 1.41. It precedes the noise
    // draws from the same generator.
    SoundArgs a{&buf, e.length_ms / 1000.0, std::pow(2.0, (rng.below(13) - 6) / 12.0), &rng};
    SOUND_KINDS[e.sound_kind].fn(a);
    float peak = 0;
    for (float s : buf) peak = std::max(peak, std::fabs(s));
    // A silent buffer is left alone, which avoids dividing by zero.
    if (peak > 0)
        for (float& s : buf) s *= 0.5f / peak;
    return buf;
}

}  // namespace

bool make_sound(const Entry& e, FontContext&, const std::string& target, std::string& err)
{
    std::vector<float> pcm = synth_sound(e);
    return e.wave ? write_wave(target, pcm, err) : write_ogg(target, pcm, base_name(e.path), err);
}

}  // namespace make_data
