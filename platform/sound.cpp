// The mixer: every sound handle owns a few voices that play it side by side,
// summed in float at 44100 Hz stereo. With an audio device SDL's callback pulls
// the mix; without one (headless, tests, no device) each frame mixes exactly
// 1/60 s into a scratch buffer, so play positions and sound ends still happen.
//
// Long Ogg files (music) stay compressed in memory and each voice decodes them
// as it plays, a window of a few thousand frames ahead; short ones and every
// WAVE are decoded whole at load. Positions count frames at the file's own
// rate and move through it in 32.32 fixed point, resampled linearly.
//
// get_sound_position reports the newest voice while it plays and 0 otherwise
// (never played, stopped or run out), so a music channel that was stopped reads
// as the start of a song, not as wherever the old song happened to be.
#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/sound_decode.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

constexpr int MAX_VOICES = 8;
constexpr int STREAM_WINDOW = 4096;            // decoded frames a streaming voice keeps ahead
constexpr int FRAMES_PER_SECOND = 60;
constexpr int SILENT_CENTIBELS = -10000;       // what v <= 0 maps to: no sound at all
constexpr size_t MAX_FILE_BYTES = 512u << 20;  // no game sound comes near this
constexpr uint64_t FRACTION = 1ull << 32;

struct StreamCursor {
    OggStream* decoder = nullptr;
    std::vector<float> window;   // stereo frames [start, start + length) of the file
    int64_t start = 0;
    int length = 0;              // the decoder stands at start + length
};

struct Voice {
    bool active = false;
    bool looping = false;
    uint64_t pos = 0;            // source frame in 32.32 fixed point
    float gain_applied = 1.0f;   // gain reached at the end of the last mix, for a short ramp
    StreamCursor* cursor = nullptr;
};

struct Sound {
    bool streamed = false;
    PcmData pcm;                   // decoded sounds
    std::vector<uint8_t> bytes;    // streamed sounds: the whole Ogg file
    int rate = SOUND_RATE;
    int64_t frames = 0;
    uint64_t step = FRACTION;      // source frames per output frame, 32.32
    int64_t loop_start = 0;        // always inside the sound; 0 loops the whole of it
    float gain = 1.0f;
    int voice_count = 1;
    int next_voice = 0;            // main thread only
    int newest = -1;
    Voice voices[MAX_VOICES];
};

// Guards the voices, gains, loop starts and the table's membership against the
// audio callback. The main thread is the only one that adds or removes sounds.
std::mutex g_lock;
std::unordered_map<int, Sound*> g_sounds;
SDL_AudioDeviceID g_device = 0;
bool g_audio_subsystem = false;
int g_frame_remainder = 0;   // sample frames owed to the next headless frame, times 60
std::vector<float> g_scratch;

// ---------------------------------------------------------------- streaming

void stream_cursor_close(StreamCursor* cursor) {
    if (cursor == nullptr) return;
    ogg_stream_close(cursor->decoder);
    delete cursor;
}

// Decodes until the window is full or the stream ends.
void stream_fill(StreamCursor& c) {
    while (c.length < STREAM_WINDOW) {
        const int n = ogg_stream_read(c.decoder, c.window.data() + 2 * c.length, STREAM_WINDOW - c.length);
        if (n <= 0) break;
        c.length += n;
    }
}

// Opened and primed on the main thread so that a start never decodes in the callback.
StreamCursor* stream_cursor_open(const Sound& s) {
    OggStream* decoder = ogg_stream_open(s.bytes.data(), s.bytes.size());
    if (decoder == nullptr) return nullptr;
    auto* c = new StreamCursor;
    c->decoder = decoder;
    c->window.assign(2 * STREAM_WINDOW, 0.0f);
    stream_fill(*c);
    return c;
}

// Makes frames idx and idx + 1 (when inside the sound) present in the window.
bool stream_ensure(const Sound& s, StreamCursor& c, int64_t idx) {
    const int64_t need_end = std::min(idx + 2, s.frames);
    if (idx >= c.start && need_end <= c.start + c.length) return true;
    if (idx >= c.start && idx <= c.start + c.length) {
        // Playing on: keep what is still ahead and decode behind it.
        const int keep = static_cast<int>(c.start + c.length - idx);
        std::memmove(c.window.data(), c.window.data() + 2 * (c.length - keep), sizeof(float) * 2 * keep);
        c.start = idx;
        c.length = keep;
    } else {
        // A jump (the loop start): seek the decoder.
        if (!ogg_stream_seek(c.decoder, idx)) return false;
        c.start = idx;
        c.length = 0;
    }
    stream_fill(c);
    return need_end <= c.start + c.length;
}

// ---------------------------------------------------------------- mixing

// The two frames around a position; false when a stream cannot deliver them.
bool fetch_frames(const Sound& s, Voice& v, int64_t idx, float* a, float* b) {
    const bool has_next = idx + 1 < s.frames;
    if (s.streamed) {
        if (v.cursor == nullptr || !stream_ensure(s, *v.cursor, idx)) return false;
        const float* w = v.cursor->window.data() + 2 * (idx - v.cursor->start);
        a[0] = w[0];
        a[1] = w[1];
        b[0] = has_next ? w[2] : w[0];
        b[1] = has_next ? w[3] : w[1];
        return true;
    }
    constexpr float scale = 1.0f / 32768.0f;
    const int channels = s.pcm.channels;
    const int16_t* p = s.pcm.samples.data() + idx * channels;
    a[0] = p[0] * scale;
    a[1] = channels == 2 ? p[1] * scale : a[0];
    if (has_next) {
        b[0] = p[channels] * scale;
        b[1] = channels == 2 ? p[channels + 1] * scale : b[0];
    } else {
        b[0] = a[0];
        b[1] = a[1];
    }
    return true;
}

void mix_voice(const Sound& s, Voice& v, float* out, int frames) {
    const float g0 = v.gain_applied;
    const float dg = (s.gain - g0) / static_cast<float>(frames);
    for (int i = 0; i < frames; ++i) {
        const int64_t idx = static_cast<int64_t>(v.pos >> 32);
        float a[2], b[2];
        if (!fetch_frames(s, v, idx, a, b)) {
            v.active = false;   // a broken stream ends the voice instead of looping on the fault
            break;
        }
        const float frac = static_cast<float>(static_cast<uint32_t>(v.pos)) * (1.0f / 4294967296.0f);
        const float g = g0 + dg * static_cast<float>(i + 1);
        out[2 * i] += g * (a[0] + (b[0] - a[0]) * frac);
        out[2 * i + 1] += g * (a[1] + (b[1] - a[1]) * frac);
        v.pos += s.step;
        const int64_t next = static_cast<int64_t>(v.pos >> 32);
        if (next >= s.frames) {
            if (!v.looping) {
                v.active = false;
                break;
            }
            const int64_t span = s.frames - s.loop_start;
            const int64_t wrapped = s.loop_start + (next - s.loop_start) % span;
            v.pos = (static_cast<uint64_t>(wrapped) << 32) | (v.pos & (FRACTION - 1));
        }
    }
    v.gain_applied = s.gain;
}

void mix_locked(float* out, int frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    if (frames <= 0) return;
    for (auto& entry : g_sounds) {
        Sound& s = *entry.second;
        for (int i = 0; i < s.voice_count; ++i) {
            if (s.voices[i].active) mix_voice(s, s.voices[i], out, frames);
        }
    }
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void SDLCALL audio_callback(void*, Uint8* stream, int len) {
    const int frames = len / static_cast<int>(2 * sizeof(float));
    std::lock_guard<std::mutex> guard(g_lock);
    mix_locked(reinterpret_cast<float*>(stream), frames);
}

// ---------------------------------------------------------------- records

Sound* find_sound(int handle) {
    if (handle_kind(handle) != HandleKind::Sound) return nullptr;
    const auto it = g_sounds.find(handle);
    return it == g_sounds.end() ? nullptr : it->second;
}

void free_sound(Sound* s) {
    for (Voice& v : s->voices) stream_cursor_close(v.cursor);
    delete s;
}

bool read_whole_file(const char* path, std::vector<uint8_t>* bytes) {
    const int file = file_open(path);
    if (file == 0) return false;
    const long hint = file_size(path);
    if (hint > 0 && static_cast<unsigned long>(hint) <= MAX_FILE_BYTES) bytes->reserve(static_cast<size_t>(hint));
    constexpr int CHUNK = 1 << 16;
    bool ok = true;
    for (;;) {
        const size_t at = bytes->size();
        if (at > MAX_FILE_BYTES) {
            ok = false;
            break;
        }
        bytes->resize(at + CHUNK);
        const int n = file_read(bytes->data() + at, CHUNK, file);
        bytes->resize(at + static_cast<size_t>(std::clamp(n, 0, CHUNK)));
        if (n <= 0) break;
    }
    file_close(file);
    return ok && !bytes->empty();
}

bool decode_into(Sound* s, std::vector<uint8_t>&& bytes) {
    if (sound_bytes_are_wave(bytes.data(), bytes.size())) return decode_wave(bytes.data(), bytes.size(), &s->pcm);
    if (!sound_bytes_are_ogg(bytes.data(), bytes.size())) return false;
    OggInfo info;
    if (!ogg_probe(bytes.data(), bytes.size(), &info)) return false;
    if (info.frames < 2 * static_cast<int64_t>(info.rate)) {
        // Short: decode whole now. The slack lets a stream that is a little
        // longer than its header says keep its tail.
        return ogg_decode_all(bytes.data(), bytes.size(), info.frames + info.rate, &s->pcm);
    }
    s->streamed = true;
    s->pcm.rate = info.rate;
    s->pcm.channels = info.channels;
    s->pcm.frames = info.frames;
    s->bytes = std::move(bytes);
    return true;
}

}   // namespace

// ---------------------------------------------------------------- lifecycle

namespace {

void close_device() {
    if (g_device != 0) {
        SDL_CloseAudioDevice(g_device);   // the callback has stopped once this returns
        g_device = 0;
    }
    if (g_audio_subsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_audio_subsystem = false;
    }
}

}   // namespace

// Opens the device or switches to mixing without one; loaded sounds stay.
int sound_init(bool with_device) {
    close_device();
    g_frame_remainder = 0;
    if (!with_device) return 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "sound: no audio (%s); mixing without a device\n", SDL_GetError());
        return 0;
    }
    g_audio_subsystem = true;
    SDL_AudioSpec want{};
    SDL_AudioSpec have{};
    want.freq = SOUND_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = audio_callback;
    // No allowed changes: SDL converts to whatever the hardware takes.
    g_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (g_device == 0) {
        std::fprintf(stderr, "sound: no audio device (%s); mixing without a device\n", SDL_GetError());
        close_device();
        return 0;
    }
    SDL_PauseAudioDevice(g_device, 0);
    return 0;
}

void sound_end() {
    close_device();
    std::unordered_map<int, Sound*> sounds;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        sounds.swap(g_sounds);
    }
    for (auto& entry : sounds) {
        free_sound(entry.second);
        handle_release(entry.first);
    }
    g_frame_remainder = 0;
}

void sound_advance_frame() {
    if (g_device != 0) return;   // the device's callback keeps time
    g_frame_remainder += SOUND_RATE;
    const int frames = g_frame_remainder / FRAMES_PER_SECOND;
    g_frame_remainder -= frames * FRAMES_PER_SECOND;
    sound_mix(nullptr, frames);
}

void sound_mix(float* stereo, int frames) {
    if (frames <= 0) return;
    float* out = stereo;
    if (out == nullptr) {
        g_scratch.resize(2 * static_cast<size_t>(frames));
        out = g_scratch.data();
    }
    std::lock_guard<std::mutex> guard(g_lock);
    mix_locked(out, frames);
}

// ---------------------------------------------------------------- game calls

int set_sound_load_mode(int) { return 0; }

int load_sound(const char* path, int buffers) {
    if (path == nullptr) return -1;
    std::vector<uint8_t> bytes;
    if (!read_whole_file(path, &bytes)) return -1;
    auto s = std::make_unique<Sound>();
    if (!decode_into(s.get(), std::move(bytes))) return -1;
    s->rate = s->pcm.rate;
    s->frames = s->pcm.frames;
    s->step = (static_cast<uint64_t>(s->rate) << 32) / SOUND_RATE;
    s->voice_count = std::clamp(buffers, 1, MAX_VOICES);
    const int handle = handle_new(HandleKind::Sound);
    std::lock_guard<std::mutex> guard(g_lock);
    g_sounds[handle] = s.release();
    return handle;
}

int play_sound(int handle, int type, int restart) {
    Sound* s = find_sound(handle);
    if (s == nullptr) return -1;
    const int index = s->next_voice;
    s->next_voice = (s->next_voice + 1) % s->voice_count;
    Voice& v = s->voices[index];
    {
        std::lock_guard<std::mutex> guard(g_lock);
        if (v.active && restart == 0) return 0;   // left playing where it is
    }
    StreamCursor* fresh = nullptr;
    if (s->streamed) {
        fresh = stream_cursor_open(*s);
        if (fresh == nullptr) return -1;
    }
    StreamCursor* old = nullptr;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        v.active = true;
        v.looping = type == PLAY_LOOP;
        v.pos = 0;
        v.gain_applied = s->gain;
        if (s->streamed) {
            old = v.cursor;
            v.cursor = fresh;
        }
        s->newest = index;
    }
    stream_cursor_close(old);
    return 0;
}

int stop_sound(int handle) {
    Sound* s = find_sound(handle);
    if (s == nullptr) return -1;
    std::lock_guard<std::mutex> guard(g_lock);
    for (Voice& v : s->voices) v.active = false;
    return 0;
}

int is_sound_playing(int handle) {
    Sound* s = find_sound(handle);
    if (s == nullptr) return -1;
    std::lock_guard<std::mutex> guard(g_lock);
    for (int i = 0; i < s->voice_count; ++i) {
        if (s->voices[i].active) return 1;
    }
    return 0;
}

int set_sound_loop_start(int handle, int ms) {
    Sound* s = find_sound(handle);
    if (s == nullptr) return -1;
    int64_t frame = static_cast<int64_t>(std::max(ms, 0)) * s->rate / 1000;
    if (frame >= s->frames) frame = 0;   // a loop start past the end loops the whole sound
    std::lock_guard<std::mutex> guard(g_lock);
    s->loop_start = frame;
    return 0;
}

int sound_volume_to_centibels(int volume) {
    if (volume <= 0) return SILENT_CENTIBELS;
    if (volume >= 255) return 0;
    return static_cast<int>(1000.0 * std::log10(volume / 255.0));   // truncates toward zero
}

int set_sound_volume(int handle, int volume) {
    Sound* s = find_sound(handle);
    if (s == nullptr) return -1;
    const int cb = sound_volume_to_centibels(volume);
    const float gain = cb <= SILENT_CENTIBELS ? 0.0f : static_cast<float>(std::pow(10.0, cb / 2000.0));
    std::lock_guard<std::mutex> guard(g_lock);
    s->gain = gain;
    return 0;
}

int get_sound_position(int handle) {
    Sound* s = find_sound(handle);
    if (s == nullptr) return -1;
    std::lock_guard<std::mutex> guard(g_lock);
    if (s->newest < 0 || !s->voices[s->newest].active) return 0;
    const uint64_t frame = s->voices[s->newest].pos >> 32;
    return frame > 0x7fffffffu ? 0x7fffffff : static_cast<int>(frame);
}

int delete_sound(int handle) {
    Sound* s = find_sound(handle);
    if (s == nullptr) return -1;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        g_sounds.erase(handle);
    }
    free_sound(s);
    handle_release(handle);
    return 0;
}
