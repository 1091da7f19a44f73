// make_data: the oscillators, the music themes and the sound writers (WAVE, Ogg Vorbis).
#include "tools/make_data/make_data.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <vorbis/vorbisenc.h>

namespace make_data {

// Band-limited by summing partials below the Nyquist guard.
double oscillator(int wave, double phase, double freq, double t_note)
{
    double limit = AUDIO_RATE * 0.45;
    switch (wave) {
    case WAVE_SINE: return std::sin(phase);
    case WAVE_TRIANGLE: {
        double s = 0;
        // At the crest each alternating term adds up: 1 + 1/9 + 1/25 + 1/49 + 1/81 is about 1.18,
        // and 0.81 brings that to about 0.96.
        for (int k = 1, sign = 1; k <= 9 && k * freq < limit; k += 2, sign = -sign) s += sign * std::sin(k * phase) / (k * k);
        return s * 0.81;
    }
    case WAVE_SQUARE: {
        double s = 0;
        for (int k = 1; k <= 11 && k * freq < limit; k += 2) s += std::sin(k * phase) / k;
        return s * 0.7;
    }
    case WAVE_PULSE: {
        double s = 0;
        // 0.785398 is pi/4, so the weight all but vanishes at k = 4 and k = 8, which hollows out
        // the spectrum.
        for (int k = 1; k <= 8 && k * freq < limit; ++k) s += std::sin(k * phase) * std::sin(k * 0.785398) / k;
        return s * 0.9;
    }
    case WAVE_ORGAN:
        return 0.6 * std::sin(phase) + (2 * freq < limit ? 0.3 * std::sin(2 * phase) : 0) +
               (4 * freq < limit ? 0.15 * std::sin(4 * phase) : 0);
    // The modulation depth decays from 1.8 by exp(-5t), so the strike is bright and after one
    // second (about 0.012) nearly a pure sine remains.
    case WAVE_BELL: return std::sin(phase + 1.8 * std::exp(-t_note * 5) * std::sin(3.5 * phase));
    }
    return 0;
}

namespace {

// Equal temperament around note 69 at 440 Hz: twelve notes up, note 81 gives 880 Hz.
double midi_freq(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Attack, decay and release are in seconds, decay being an exponential time constant; sustain is a
// fraction of the full level that amp sets.
struct Voice {
    int wave;
    double amp, attack, decay, sustain, release;
};

// Mixes one note into buf by adding, so notes may overlap. The release sounds after dur, and
// whatever falls outside the buffer is dropped.
void add_note(std::vector<float>& buf, double start, double dur, double freq, const Voice& v)
{
    long n0 = (long)std::floor(start * AUDIO_RATE);
    long total = (long)((dur + v.release) * AUDIO_RATE);
    double phase = 0, step = TWO_PI * freq / AUDIO_RATE;
    for (long i = 0; i < total; ++i) {
        long at = n0 + i;
        if (at < 0) {
            // Samples before the buffer are silent, but the phase still moves on so the audible
            // part joins in where it should.
            phase += step;
            continue;
        }
        if (at >= (long)buf.size()) break;
        double t = (double)i / AUDIO_RATE, env;
        if (t < v.attack) env = t / v.attack;
        else if (t < dur) env = v.sustain + (1 - v.sustain) * std::exp(-(t - v.attack) / v.decay);
        else {
            // The release starts from the level the decay had reached at dur and falls linearly to
            // zero, so there is no jump at the note's end.
            double held = v.sustain + (1 - v.sustain) * std::exp(-(dur - v.attack) / v.decay);
            env = held * (1 - (t - dur) / v.release);
        }
        buf[at] += (float)(v.amp * env * oscillator(v.wave, phase, freq, t));
        phase += step;
        // Wrapping by 64 whole turns keeps every partial continuous, including the bell's 3.5
        // multiple, which makes 224 whole turns; wrapping by a single turn would break it.
        if (phase > TWO_PI * 64) phase -= TWO_PI * 64;
    }
}

// A 25 ms noise burst. It draws from the caller's generator for each sample, so adding or dropping
// a tick changes the noise of all later ones.
void add_tick(std::vector<float>& buf, double start, double amp, Rng& rng)
{
    long n0 = (long)(start * AUDIO_RATE), n = AUDIO_RATE / 40;
    double lp = 0;
    for (long i = 0; i < n && n0 + i < (long)buf.size(); ++i) {
        if (n0 + i < 0) continue;
        double white = rng.unit() * 2 - 1;
        // lp follows the noise as a one-pole low-pass; subtracting it below leaves the high part,
        // which decays with a time constant of a fifth of the burst.
        lp += (white - lp) * 0.5;
        buf[n0 + i] += (float)(amp * (white - lp) * std::exp(-(double)i / (n / 5.0)));
    }
}

// Each row starts with its number of degrees, then their semitone offsets from the root; the
// five-note rows leave the last two slots unused.
const int SCALES[6][8] = {{7, 0, 2, 4, 5, 7, 9, 11}, {7, 0, 2, 3, 5, 7, 8, 10}, {7, 0, 2, 3, 5, 7, 9, 10},
                          {5, 0, 2, 4, 7, 9},        {5, 0, 3, 5, 7, 10},        {7, 0, 2, 3, 5, 7, 8, 11}};
// Chord roots for the four bars as scale degrees from 0. Degree 5 in a five-note scale is the root
// an octave up, which scale_note works out.
const int PROGRESSIONS[6][4] = {{0, 3, 4, 0}, {0, 5, 3, 4}, {5, 3, 0, 4}, {0, 4, 5, 3}, {0, 0, 3, 4}, {0, 2, 3, 4}};

// Turns a degree of any sign into a note number. With seven degrees, 7 gives octave 1, offset 0,
// and -1 gives octave -1, index 6.
int scale_note(const int* scale, int root, int degree)
{
    int n = scale[0];
    // Integer division rounds towards zero, so negative degrees are rounded down by hand;
    // otherwise d could go negative and index wrongly.
    int octave = degree >= 0 ? degree / n : -((-degree + n - 1) / n);
    int d = degree - octave * n;
    return root + 12 * octave + scale[1 + d];
}

// A four-bar theme per title, from the title's own seed: tempo, key, scale,
// chords, rhythm and timbres all differ, so a change of music is heard.  The
// theme starts at the loop point and repeats to the end, so the loop lands on
// its start; before it a soft pad plays.
std::vector<float> synth_music(const std::string& seed_name, int length_ms, int loop_ms)
{
    // Every choice below comes from this one generator, so the order of the draws is part of the
    // result: a draw added or moved changes the music of existing seeds.
    Rng rng(fnv1a(seed_name));
    std::vector<float> buf((size_t)((long)length_ms * AUDIO_RATE / 1000), 0.0f);
    double bpm = 78 + rng.below(70);
    double beat = 60.0 / bpm;
    int root = 50 + rng.below(14);
    const int* scale = SCALES[rng.below(6)];
    const int* prog = PROGRESSIONS[rng.below(6)];
    // Braced initialisers are evaluated left to right, which fixes the order of these three draws.
    Voice lead{rng.below(WAVE_COUNT), 0.30, 0.008 + rng.unit() * 0.03, 0.15 + rng.unit() * 0.4, 0.35, 0.05};
    Voice bass{rng.below(2) ? WAVE_SINE : WAVE_TRIANGLE, 0.28, 0.01, 0.4, 0.6, 0.06};
    Voice pad{WAVE_SINE, 0.10, 0.6, 1.5, 0.8, 0.4};
    Voice arp{rng.below(2) ? WAVE_BELL : WAVE_SINE, 0.09, 0.005, 0.08, 0.1, 0.04};
    bool use_arp = rng.below(2) == 0, use_ticks = rng.below(3) != 0, walking = rng.below(2) == 0;
    // Bit 0 is forced on so that each bar opens with a note, the one placed on a chord tone below.
    unsigned rhythm = 0x01u | (rng.next() & 0xFEu);   // onsets among the eight eighths of a bar

    // Start and length are in seconds from the start of the theme, so one list serves every
    // repeat.
    struct Note {
        double at, dur;
        int note;
    };
    std::vector<Note> melody, low, arps;
    int degree = 7;
    for (int bar = 0; bar < 4; ++bar) {
        int chord = prog[bar];
        // The last bar keeps onsets only in its first half, so its final note is held: rhythm 0xB5
        // becomes 0x05, and the note at eighth 2 lasts to the bar's end.
        unsigned bar_rhythm = bar == 3 ? (rhythm & 0x0Fu) | 0x01u : rhythm;
        std::vector<int> onsets;
        for (int s = 0; s < 8; ++s)
            if (bar_rhythm & (1u << s)) onsets.push_back(s);
        for (size_t k = 0; k < onsets.size(); ++k) {
            int s = onsets[k], next = k + 1 < onsets.size() ? onsets[k + 1] : 8;
            // The downbeat takes degree 0, 2 or 4 above the chord root, an octave up; other onsets
            // wander by at most two degrees.
            if (s == 0) degree = chord + scale[0] + 2 * rng.below(3);
            else degree += rng.below(5) - 2;
            // Keeps the wandering line in range: degrees 2 to 16 for seven-note scales, 2 to 12
            // for five-note ones.
            degree = std::clamp(degree, 2, 2 * scale[0] + 2);
            melody.push_back({(bar * 8 + s) * beat / 2, (next - s) * beat / 2 * 0.9, scale_note(scale, root, degree)});
        }
        for (int q = 0; q < 4; q += walking ? 1 : 2) {
            // A walking bass plays offsets 0, 2, 4, 2 on the four beats; otherwise only 0 and 4
            // sound, two beats each.
            int d = chord + (q == 2 ? 4 : q == 1 || q == 3 ? 2 : 0);
            low.push_back({(bar * 4 + q) * beat, (walking ? 1 : 2) * beat * 0.85, scale_note(scale, root - 12, d)});
        }
        if (use_arp)
            for (int s = 0; s < 8; ++s)
                arps.push_back({(bar * 8 + s) * beat / 2, beat / 2 * 0.7, scale_note(scale, root + 12, chord + 2 * (s % 3))});
    }
    // Four bars of four beats; at 120 bpm a repeat starts every 8 seconds.
    double theme = 16 * beat;
    double loop_s = loop_ms / 1000.0, total_s = length_ms / 1000.0;
    if (loop_s > 0) {
        for (int k = 0; k < 3; ++k) {
            Voice v = pad;
            // A short lead-in gets a shorter attack so that the pad can still swell: 1 second
            // gives 0.51, and from 1.18 seconds on the full 0.6 applies.
            v.attack = std::min(0.6, loop_s / 2 + 0.01);
            add_note(buf, 0, loop_s, midi_freq(scale_note(scale, root - 12, 2 * k)), v);
        }
        // Ticks are counted backwards from the loop point so that they run into the theme on the
        // beat.
        for (double t = loop_s - beat; t >= 0 && use_ticks; t -= beat) add_tick(buf, t, 0.05, rng);
    }
    // The last repeat may run past the end; add_note and add_tick cut it at the buffer's size.
    for (double t0 = loop_s; t0 < total_s; t0 += theme) {
        for (const Note& n : melody) add_note(buf, t0 + n.at, n.dur, midi_freq(n.note), lead);
        for (const Note& n : low) add_note(buf, t0 + n.at, n.dur, midi_freq(n.note), bass);
        for (const Note& n : arps) add_note(buf, t0 + n.at, n.dur, midi_freq(n.note), arp);
        for (int b = 0; b < 16 && use_ticks; ++b) add_tick(buf, t0 + b * beat, b % 4 == 0 ? 0.09 : 0.05, rng);
    }
    float peak = 0;
    for (float s : buf) peak = std::max(peak, std::fabs(s));
    // Scales the loudest sample to 0.35 whatever voices were mixed; a silent buffer gets gain 0
    // instead of a division by zero.
    float gain = peak > 0 ? 0.35f / peak : 0;
    size_t fade = AUDIO_RATE / 30;
    for (size_t i = 0; i < buf.size(); ++i) {
        float g = gain;
        // Written as a sum because the sizes are unsigned: buf.size() - fade would wrap around for
        // a buffer shorter than the fade.
        if (i + fade > buf.size()) g *= (float)(buf.size() - i) / fade;   // no click at the end
        buf[i] *= g;
    }
    return buf;
}

}  // namespace

// Builds a 16-bit mono file in memory, low byte first by shifting, so the host's byte order does
// not matter.
bool write_wave(const std::string& target, const std::vector<float>& pcm, std::string& err)
{
    std::vector<unsigned char> out;
    auto u32 = [&](uint32_t v) {
        for (int k = 0; k < 4; ++k) out.push_back((unsigned char)(v >> (8 * k)));
    };
    auto u16 = [&](uint32_t v) {
        out.push_back((unsigned char)v);
        out.push_back((unsigned char)(v >> 8));
    };
    uint32_t data_size = (uint32_t)(pcm.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8, plus the samples.
    u32(36 + data_size);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    u16(1);   // PCM
    u16(1);   // mono
    u32(AUDIO_RATE);
    u32(AUDIO_RATE * 2);
    u16(2);
    u16(16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    u32(data_size);
    // Clamping first keeps the rounded value within 16 bits; -1.0 becomes -32767, stored as
    // 0x8001.
    for (float s : pcm) u16((uint32_t)(uint16_t)(int16_t)std::lround(std::clamp(s, -1.0f, 1.0f) * 32767));
    return write_bytes(target, out.data(), out.size(), err);
}

bool write_ogg(const std::string& target, const std::vector<float>& pcm, const std::string& title, std::string& err)
{
    vorbis_info vi;
    vorbis_info_init(&vi);
    // The lowest quality the encoder takes at this rate: placeholders stay small.
    if (vorbis_encode_init_vbr(&vi, 1, AUDIO_RATE, -0.1f) != 0) {
        // The settings are reset after a refusal so that the second attempt starts from a fresh
        // structure.
        vorbis_info_clear(&vi);
        vorbis_info_init(&vi);
        if (vorbis_encode_init_vbr(&vi, 1, AUDIO_RATE, 0.0f) != 0) {
            vorbis_info_clear(&vi);
            err = "the Vorbis encoder refused the settings";
            return false;
        }
    }
    std::vector<unsigned char> out;
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", title.c_str());
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // The stream serial comes from the title, so it repeats from run to run; the mask keeps it a
    // non-negative int.
    ogg_stream_init(&os, (int)(fnv1a(title) & 0x7FFFFFFF));
    ogg_page og;
    ogg_packet op, head, comm, code;
    // The page points into the stream's own memory, so its bytes are copied out before the next
    // call on the stream.
    auto put_page = [&]() {
        out.insert(out.end(), og.header, og.header + og.header_len);
        out.insert(out.end(), og.body, og.body + og.body_len);
    };
    // The three header packets must come first, and the flush after them makes the audio begin on
    // a new page, as Vorbis in Ogg requires.
    vorbis_analysis_headerout(&vd, &vc, &head, &comm, &code);
    ogg_stream_packetin(&os, &head);
    ogg_stream_packetin(&os, &comm);
    ogg_stream_packetin(&os, &code);
    while (ogg_stream_flush(&os, &og)) put_page();
    size_t pos = 0;
    const size_t chunk = 4096;
    bool done = false;
    while (!done) {
        size_t n = std::min(chunk, pcm.size() - pos);
        if (n == 0) {
            // Writing zero samples tells the encoder that the input has ended, so it releases its
            // last blocks and marks the final packet. With 5000 samples the passes take 4096, 904
            // and 0.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** in = vorbis_analysis_buffer(&vd, (int)n);
            std::memcpy(in[0], pcm.data() + pos, n * sizeof(float));
            vorbis_analysis_wrote(&vd, (int)n);
            pos += n;
        }
        // One chunk may yield no block or several, so each stage is drained before more samples go
        // in.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) {
                    put_page();
                    if (ogg_page_eos(&og)) done = true;
                }
            }
        }
        if (n == 0) done = true;
    }
    while (ogg_stream_flush(&os, &og)) put_page();
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    // The info goes last because the encoder state still refers to it.
    vorbis_info_clear(&vi);
    return write_bytes(target, out.data(), out.size(), err);
}

// The full path seeds the music, so entries with the same base name in different folders get
// different seeds; the base name serves only as the Ogg title.
bool make_music(const Entry& e, FontContext&, const std::string& target, std::string& err)
{
    std::vector<float> pcm = synth_music(e.path, e.length_ms, e.loop_ms);
    return e.wave ? write_wave(target, pcm, err) : write_ogg(target, pcm, base_name(e.path), err);
}

}  // namespace make_data
