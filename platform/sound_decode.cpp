// WAVE parsing and Vorbis decoding for the mixer. Every size in a file is
// checked against the bytes really there before it is used.
#include "platform/sound_decode.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Upper bound for WAVE and Vorbis headers alike; it also keeps an accepted rate well inside an
// int.
constexpr int MAX_RATE = 768000;

// Little-endian, built byte by byte, so alignment and host byte order don't matter. The caller
// makes sure four bytes are there.
uint32_t read_u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

uint16_t read_u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

int16_t float_to_s16(float v) {
    const float scaled = std::round(v * 32768.0f);
    if (!(scaled > -32768.0f)) return -32768;   // also catches NaN
    if (scaled > 32767.0f) return 32767;
    return static_cast<int16_t>(scaled);
}

// ---------------------------------------------------------------- memory reader for vorbisfile

struct MemReader {
    const uint8_t* data;
    size_t size;
    // Never beyond size: mem_read and mem_seek both keep it so, and size - pos therefore cannot
    // wrap.
    size_t pos;
};

size_t mem_read(void* dest, size_t item, size_t count, void* source) {
    auto* r = static_cast<MemReader*>(source);
    if (item == 0 || count == 0) return 0;
    const size_t left = r->size - r->pos;
    // Whole items only, as fread counts them: with 10 bytes left and items of 4, two are copied
    // and pos moves by 8.
    const size_t items = std::min(count, left / item);
    std::memcpy(dest, r->data + r->pos, items * item);
    r->pos += items * item;
    return items;
}

int mem_seek(void* source, ogg_int64_t offset, int whence) {
    auto* r = static_cast<MemReader*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(r->pos);
    else if (whence == SEEK_END) base = static_cast<ogg_int64_t>(r->size);
    else if (whence != SEEK_SET) return -1;
    const ogg_int64_t target = base + offset;
    // Standing exactly at size is allowed, since vorbisfile seeks to the end to find the length. A
    // refused seek leaves pos where it was.
    if (target < 0 || target > static_cast<ogg_int64_t>(r->size)) return -1;
    r->pos = static_cast<size_t>(target);
    return 0;
}

long mem_tell(void* source) { return static_cast<long>(static_cast<MemReader*>(source)->pos); }

// No close callback, because the bytes belong to the caller. The seek callback is what makes the
// stream seekable, which ov_pcm_total and ov_pcm_seek need.
const ov_callbacks MEM_CALLBACKS = {mem_read, mem_seek, nullptr, mem_tell};

}   // namespace

struct OggStream {
    // vorbisfile keeps a pointer to this reader, so an OggStream must stay at one address while it
    // is open.
    MemReader reader;
    OggVorbis_File file;
};

bool sound_bytes_are_wave(const uint8_t* data, size_t size) {
    return size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0;
}

bool sound_bytes_are_ogg(const uint8_t* data, size_t size) { return size >= 4 && std::memcmp(data, "OggS", 4) == 0; }

// ---------------------------------------------------------------- WAVE

bool decode_wave(const uint8_t* data, size_t size, PcmData* out) {
    if (!sound_bytes_are_wave(data, size)) return false;
    bool have_format = false;
    int format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    const uint8_t* pcm = nullptr;
    size_t pcm_bytes = 0;

    size_t pos = 12;
    // pos <= size holds on every pass, so the subtraction cannot wrap. The 8 bytes are the chunk's
    // name and length.
    while (size - pos >= 8) {
        const uint8_t* chunk = data + pos;
        const size_t declared = read_u32(chunk + 4);
        const size_t body = std::min(declared, size - pos - 8);   // a truncated last chunk keeps what is there
        if (std::memcmp(chunk, "fmt ", 4) == 0 && body >= 16) {
            format = read_u16(chunk + 8);
            channels = read_u16(chunk + 10);
            rate = read_u32(chunk + 12);
            bits = read_u16(chunk + 22);
            // WAVE_FORMAT_EXTENSIBLE names the real format in its sub-format GUID.
            if (format == 0xFFFE && body >= 40) format = read_u16(chunk + 32);
            have_format = true;
        } else if (std::memcmp(chunk, "data", 4) == 0 && pcm == nullptr) {
            // The first data chunk wins, and the walk goes on, so a format chunk behind it still
            // counts.
            pcm = chunk + 8;
            pcm_bytes = body;
        }
        if (declared > size - pos - 8) break;
        // Chunks are padded to even length: a declared 5 advances 8 + 5 + 1 = 14 bytes.
        pos += 8 + declared + (declared & 1);
        // An odd last chunk without its pad byte leaves pos one past the end, where size - pos
        // would wrap.
        if (pos > size) break;
    }

    if (!have_format || pcm == nullptr || format != 1) return false;
    if (channels < 1 || channels > 2 || (bits != 8 && bits != 16)) return false;
    if (rate == 0 || rate > static_cast<uint32_t>(MAX_RATE)) return false;
    const size_t frame_bytes = static_cast<size_t>(channels) * (bits / 8);
    // Drops an incomplete last frame: 10 bytes of 16-bit stereo make two frames of 4 bytes.
    const size_t frames = pcm_bytes / frame_bytes;
    if (frames == 0) return false;

    out->channels = channels;
    out->rate = static_cast<int>(rate);
    out->frames = static_cast<int64_t>(frames);
    const size_t count = frames * channels;
    out->samples.assign(count, 0);
    if (bits == 8) {
        // 8-bit WAVE samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255
        // becomes 32512.
        for (size_t i = 0; i < count; ++i) out->samples[i] = static_cast<int16_t>((pcm[i] - 128) * 256);
    } else {
        for (size_t i = 0; i < count; ++i) out->samples[i] = static_cast<int16_t>(read_u16(pcm + 2 * i));
    }
    return true;
}

// ---------------------------------------------------------------- Ogg Vorbis

OggStream* ogg_stream_open(const uint8_t* data, size_t size) {
    if (!sound_bytes_are_ogg(data, size)) return nullptr;
    auto* s = new OggStream{};
    s->reader = MemReader{data, size, 0};
    // After a failed open vorbisfile has already cleaned up its own state, so only the allocation
    // is freed here.
    if (ov_open_callbacks(&s->reader, &s->file, nullptr, 0, MEM_CALLBACKS) != 0) {
        delete s;
        return nullptr;
    }
    const vorbis_info* vi = ov_info(&s->file, -1);
    // ogg_probe and ogg_decode_all use ov_info's result without a null check because this test has
    // passed.
    if (vi == nullptr || vi->channels < 1 || vi->channels > 2 || vi->rate <= 0 || vi->rate > MAX_RATE) {
        ogg_stream_close(s);
        return nullptr;
    }
    return s;
}

void ogg_stream_close(OggStream* stream) {
    if (stream == nullptr) return;
    // Must come before the delete, since the decoder's state lives inside the OggStream.
    ov_clear(&stream->file);
    delete stream;
}

// May deliver fewer frames than asked for, so callers repeat the call until they have enough or
// get 0 or less.
int ogg_stream_read(OggStream* stream, float* stereo, int max_frames) {
    if (max_frames <= 0) return 0;
    // A hole (lost page) is skipped; a run of them means the stream is unusable.
    for (int tries = 0; tries < 64; ++tries) {
        float** pcm = nullptr;
        int section = 0;
        const long n = ov_read_float(&stream->file, &pcm, max_frames, &section);
        if (n == OV_HOLE) continue;
        if (n < 0) return -1;
        if (n == 0) return 0;
        // Asked again for every read, because a chained stream can change its channel count from
        // one section to the next.
        const vorbis_info* vi = ov_info(&stream->file, section);
        const int channels = vi != nullptr ? vi->channels : 1;
        const float* left = pcm[0];
        const float* right = channels >= 2 ? pcm[1] : pcm[0];
        for (long i = 0; i < n; ++i) {
            stereo[2 * i] = left[i];
            stereo[2 * i + 1] = right[i];
        }
        return static_cast<int>(n);
    }
    return -1;
}

bool ogg_stream_seek(OggStream* stream, int64_t frame) { return ov_pcm_seek(&stream->file, frame) == 0; }

bool ogg_probe(const uint8_t* data, size_t size, OggInfo* info) {
    OggStream* s = ogg_stream_open(data, size);
    if (s == nullptr) return false;
    const vorbis_info* vi = ov_info(&s->file, -1);
    const ogg_int64_t total = ov_pcm_total(&s->file, -1);
    // Refuses an empty stream as well as the negative code for an unknown length.
    const bool ok = total > 0;
    if (ok) {
        info->channels = vi->channels;
        info->rate = static_cast<int>(vi->rate);
        info->frames = total;
    }
    ogg_stream_close(s);
    return ok;
}

bool ogg_decode_all(const uint8_t* data, size_t size, int64_t max_frames, PcmData* out) {
    OggStream* s = ogg_stream_open(data, size);
    if (s == nullptr) return false;
    const vorbis_info* vi = ov_info(&s->file, -1);
    const int channels = vi->channels;
    out->channels = channels;
    out->rate = static_cast<int>(vi->rate);
    out->samples.clear();
    const ogg_int64_t total = ov_pcm_total(&s->file, -1);
    // The header's length only sizes the reservation; the loop below decides how many frames there
    // are.
    if (total > 0) out->samples.reserve(static_cast<size_t>(std::min<int64_t>(total, max_frames)) * channels);

    constexpr int CHUNK = 4096;
    std::vector<float> buffer(2 * CHUNK);
    int64_t frames = 0;
    while (frames < max_frames) {
        // The last request shrinks to respect the limit: 10000 frames are asked for as 4096, 4096
        // and 1808 when each read is filled.
        const int want = static_cast<int>(std::min<int64_t>(CHUNK, max_frames - frames));
        const int n = ogg_stream_read(s, buffer.data(), want);
        if (n <= 0) break;
        for (int i = 0; i < n; ++i) {
            out->samples.push_back(float_to_s16(buffer[2 * i]));
            // ogg_stream_read always writes stereo, so for mono the right side is a copy and is
            // left out.
            if (channels == 2) out->samples.push_back(float_to_s16(buffer[2 * i + 1]));
        }
        frames += n;
    }
    ogg_stream_close(s);
    out->frames = frames;
    // A stream that breaks after some sound keeps what decoded cleanly.
    return frames > 0;
}
