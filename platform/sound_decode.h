// Decoders behind the mixer: RIFF WAVE parsed into 16-bit frames, Ogg Vorbis
// decoded whole or read piece by piece from the file bytes kept in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Frames at the file's own rate, interleaved by channel (1 or 2).
struct PcmData {
    std::vector<int16_t> samples;
    int channels = 0;
    int rate = 0;
    int64_t frames = 0;
};

bool sound_bytes_are_wave(const uint8_t* data, size_t size);
bool sound_bytes_are_ogg(const uint8_t* data, size_t size);

// PCM 8 or 16 bit, mono or stereo, any rate. False for anything else or a file
// without a single whole frame.
bool decode_wave(const uint8_t* data, size_t size, PcmData* out);

struct OggInfo {
    int channels = 0;
    int rate = 0;
    int64_t frames = 0;
};
// Reads the headers and the length; false when the bytes are no usable Vorbis stream.
bool ogg_probe(const uint8_t* data, size_t size, OggInfo* info);
// Decodes at most max_frames frames.
bool ogg_decode_all(const uint8_t* data, size_t size, int64_t max_frames, PcmData* out);

// A decoder over bytes owned by the caller, which must outlive it.
struct OggStream;
OggStream* ogg_stream_open(const uint8_t* data, size_t size);
// Up to max_frames stereo float frames (mono is copied to both sides):
// frames read, 0 at the end, -1 on a broken stream.
int ogg_stream_read(OggStream* stream, float* stereo, int max_frames);
bool ogg_stream_seek(OggStream* stream, int64_t frame);
void ogg_stream_close(OggStream* stream);
