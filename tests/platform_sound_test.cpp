// The mixer without a device: voices, loops, positions, volume and the decoders.
// Sounds are made here: WAVE bytes written by hand, Ogg encoded with libvorbisenc.
#include "platform/internal.h"
#include "platform/platform.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// One full turn in radians, so a sine of hz cycles per second has the phase TWO_PI * hz * i / rate
// at sample i.
constexpr double TWO_PI = 6.283185307179586;
// 44100 / 60 = 735, so sixty game frames make exactly one second of sound.
constexpr int FRAME = 735;   // sample frames mixed per game frame at 44100 Hz

// Low byte first, as RIFF stores its numbers. Each byte is masked out on its own, so the result
// does not depend on the byte order of the machine.
void put_u16(std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>((v >> 8) & 0xff);
}

// The low half goes out first, which continues the little-endian order of put_u16 over four bytes.
void put_u32(std::string& out, uint32_t v) {
    put_u16(out, v & 0xffff);
    put_u16(out, v >> 16);
}

// A RIFF WAVE file; `samples` are interleaved and already in the file's sample format.
std::string wave_bytes(int rate, int channels, int bits, const std::vector<int>& samples, int format = 1,
                       int declared_extra = 0) {
    std::string data;
    for (int v : samples) {
        // Eight-bit samples take one byte each, unsigned with silence at 128. Every other width
        // writes two bytes per value, including the 24 and 12 bit headers used for refused files,
        // whose data does not match their header.
        if (bits == 8) data += static_cast<char>(v & 0xff);
        else put_u16(data, static_cast<unsigned>(v) & 0xffff);
    }
    std::string out = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data chunk's header make 36, plus the samples.
    put_u32(out, static_cast<uint32_t>(36 + data.size()));
    out += "WAVEfmt ";
    put_u32(out, 16);
    put_u16(out, format);
    put_u16(out, channels);
    put_u32(out, rate);
    // Bytes per second, then bytes per sample frame: 16-bit mono at 44100 Hz gives 88200 and 2.
    put_u32(out, rate * channels * bits / 8);
    put_u16(out, channels * bits / 8);
    put_u16(out, bits);
    out += "data";
    // declared_extra enlarges only the size that the data chunk claims. No bytes are added for it,
    // so the file looks as if it had been cut short.
    put_u32(out, static_cast<uint32_t>(data.size() + declared_extra));
    return out + data;
}

// A constant level makes the number of busy voices readable from the mix.
std::vector<int> dc_samples(int frames, int channels, int value) {
    // The count is widened before the multiplication, and every channel gets the same value.
    return std::vector<int>(static_cast<size_t>(frames) * channels, value);
}

// amplitude is a fraction of full scale, so 0.5 swings to about half of 32767 on either side of
// zero.
std::vector<int> sine_samples(int frames, int rate, double hz, double amplitude) {
    std::vector<int> out(frames);
    for (int i = 0; i < frames; ++i) out[i] = static_cast<int>(std::lround(32767 * amplitude * std::sin(TWO_PI * hz * i / rate)));
    return out;
}

// Encodes a sine of the given length with libvorbisenc.
std::string ogg_bytes(int rate, int channels, int frames, double hz, double amplitude) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    // If the encoder refuses the settings the result is an empty string, which fails to load and
    // so shows up in the caller's handle check.
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.4f) != 0) return {};
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // The file holds a single logical stream, so the serial number only has to stay the same
    // throughout.
    ogg_stream_init(&os, 7);

    std::string out;
    ogg_page page;
    // The page points into memory owned by the stream and is valid only until the next call on it,
    // so its header and body are copied out at once.
    auto append = [&] {
        out.append(reinterpret_cast<const char*>(page.header), page.header_len);
        out.append(reinterpret_cast<const char*>(page.body), page.body_len);
    };
    ogg_packet header, comments, codebooks;
    // A Vorbis stream must begin with these three packets, in this order. They are flushed before
    // any audio goes in, because audio has to start on a page of its own.
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    while (ogg_stream_flush(&os, &page) != 0) append();

    // Moves all blocks that are ready through analysis and the bitrate manager into the Ogg
    // stream. Only full pages are written here; what remains waits for a later call or for the
    // final flush.
    auto drain = [&] {
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet) != 0) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) append();
            }
        }
    };
    for (int done = 0; done < frames;) {
        // The last piece may be shorter: 11025 frames are ten pieces of 1024 and one of 785.
        const int n = std::min(1024, frames - done);
        float** buffer = vorbis_analysis_buffer(&vd, n);
        for (int i = 0; i < n; ++i) {
            // The phase counts from the start of the sound, not of the piece, so the sine has no
            // jump where two pieces meet.
            const float v = static_cast<float>(amplitude * std::sin(TWO_PI * hz * (done + i) / rate));
            for (int c = 0; c < channels; ++c) buffer[c][i] = v;
        }
        vorbis_analysis_wrote(&vd, n);
        done += n;
        drain();
    }
    // Writing zero samples tells the encoder that the input has ended. It can then mark the last
    // packet with the exact length, which the tests on Ogg length rely on, and the second drain
    // collects the blocks this releases.
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &page) != 0) append();

    // The encoder state refers to vi, so vi is cleared last, after the block and the state built
    // on it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

// Runs the mixer without an audio device. Tests move time on themselves, by whole game frames with
// frames() or by a chosen number of sample frames with level(), so positions and levels can be
// predicted exactly.
class PlatformSound : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = platform_options();
        // Starting from a copy keeps every other option as it was; TearDown later puts the saved
        // set back.
        PlatformOptions options = saved_;
        options.headless = true;
        options.root = root_.path;
        platform_set_options(options);
        sound_init(false);
    }
    void TearDown() override {
        // Some tests have already deleted a handle that is listed here. That does no harm: a
        // second delete returns -1, and numbers are not given out again, so it cannot hit another
        // sound.
        for (int h : loaded_) delete_sound(h);
        platform_set_options(saved_);
    }

    // Writes the bytes under the temporary root and loads them by their bare name, which is
    // resolved against options.root. The file is closed before loading so that all bytes have
    // reached it. Valid handles are above 0, and only those are kept for TearDown.
    int load(const std::string& name, const std::string& bytes, int buffers = 3) {
        FILE* f = std::fopen(root_.file(name).c_str(), "wb");
        EXPECT_NE(f, nullptr);
        if (f == nullptr) return -1;
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        const int h = load_sound(name.c_str(), buffers);
        if (h > 0) loaded_.push_back(h);
        return h;
    }

    // Each step mixes FRAME sample frames, so n steps move a sound at 44100 Hz on by n * 735
    // frames.
    static void frames(int n) {
        for (int i = 0; i < n; ++i) sound_advance_frame();
    }

    // The mixed level of the last of a few frames (left, right).
    static std::pair<float, float> level(int mix_frames = 16) {
        // Two floats per frame, left then right. Mixing uses up sound, so calling this moves every
        // playing voice on by mix_frames, and later position checks have to count that.
        std::vector<float> buffer(2 * static_cast<size_t>(mix_frames));
        sound_mix(buffer.data(), mix_frames);
        return {buffer[buffer.size() - 2], buffer.back()};
    }

    // Game frames until a once-played sound ends (capped).
    static int frames_until_silent(int handle, int cap) {
        int n = 0;
        // The cap keeps a sound that never ends from hanging the test. A bad handle reports -1 and
        // ends the loop at once.
        while (is_sound_playing(handle) == 1 && n < cap) {
            sound_advance_frame();
            ++n;
        }
        return n;
    }

    TempRoot root_;
    PlatformOptions saved_;
    // Handles that TearDown deletes, so sounds do not play on into the next test.
    std::vector<int> loaded_;
};

// The values match 1000 * log10(volume / 255) cut toward zero: 64 gives -600.3 and so -600, and 1
// gives -2406.5 and so -2406. Volumes above 255 count as 255, and 0 or less gives the floor of
// -10000.
TEST(PlatformSoundVolume, CentibelsFollowTheLogarithmicTable) {
    struct Case {
        int volume;
        int centibels;
    } cases[] = {{255, 0}, {254, -1}, {128, -299}, {64, -600}, {1, -2406}, {300, 0}, {0, -10000}, {-4, -10000}};
    for (const Case& c : cases) EXPECT_EQ(sound_volume_to_centibels(c.volume), c.centibels) << c.volume;
}

TEST_F(PlatformSound, VolumeScalesTheMixAndSilenceIsSilent) {
    const int h = load("dc.wav", wave_bytes(44100, 1, 16, dc_samples(44100, 1, 16384)));
    ASSERT_GT(h, 0);
    struct Case {
        int volume;
        // The gain is 10 to the power of centibels / 2000. Volume 128 is -299 centibels, so about
        // 0.7087. The file's level of 16384 / 32768 = 0.5 is multiplied by it.
        float gain;
    } cases[] = {{255, 1.0f}, {300, 1.0f}, {128, 0.70873f}, {1, 0.06266f}, {0, 0.0f}, {-4, 0.0f}};
    ASSERT_EQ(play_sound(h, PLAY_LOOP, 1), 0);
    // One looping voice sounds through all the cases, so each new volume has to reach a voice that
    // is already playing.
    for (const Case& c : cases) {
        ASSERT_EQ(set_sound_volume(h, c.volume), 0);
        level();   // the change ramps in over one mix
        const auto [l, r] = level();
        EXPECT_NEAR(l, 0.5f * c.gain, 1e-4) << c.volume;
        EXPECT_NEAR(r, 0.5f * c.gain, 1e-4) << c.volume;
    }
}

TEST_F(PlatformSound, SidesAndSampleFormatsReachTheMix) {
    struct Case {
        const char* name;
        std::string bytes;
        // Levels are fractions of full scale: 8192 / 32768 = 0.25 and -16384 / 32768 = -0.5, while
        // the 8-bit value 192 gives (192 - 128) / 128 = 0.5. A mono file sounds equally on both
        // sides.
        float left, right;
    } cases[] = {
        {"mono16.wav", wave_bytes(44100, 1, 16, dc_samples(4410, 1, 8192)), 0.25f, 0.25f},
        {"stereo16.wav", wave_bytes(22050, 2, 16, {8192, -16384, 8192, -16384, 8192, -16384, 8192, -16384}), 0.25f, -0.5f},
        {"mono8.wav", wave_bytes(11025, 1, 8, dc_samples(2000, 1, 192)), 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        const int h = load(c.name, c.bytes);
        ASSERT_GT(h, 0) << c.name;
        ASSERT_EQ(play_sound(h, PLAY_LOOP, 1), 0);
        // The stereo file has only 4 frames at 22050 Hz. Sixteen output frames cover 8 of them, so
        // its loop and the rate conversion must both keep the level steady.
        const auto [l, r] = level();
        EXPECT_NEAR(l, c.left, 1e-4) << c.name;
        EXPECT_NEAR(r, c.right, 1e-4) << c.name;
        // A loop left running would be added to the level of the next file.
        stop_sound(h);
    }
}

TEST_F(PlatformSound, SumsAreClampedToFullScale) {
    const int h = load("half.wav", wave_bytes(44100, 1, 16, dc_samples(44100, 1, 16384)));
    ASSERT_GT(h, 0);
    // Three plays occupy the three default voices at 0.5 each. The sum of 1.5 has to come out as
    // exactly 1.0.
    for (int i = 0; i < 3; ++i) play_sound(h, PLAY_BACK, 1);
    const auto [l, r] = level();
    EXPECT_FLOAT_EQ(l, 1.0f);
    EXPECT_FLOAT_EQ(r, 1.0f);
}

TEST_F(PlatformSound, PlaysTakeTheVoicesInTurn) {
    // One second of a constant 0.125: each busy voice adds 0.125 to the mix.
    const int h = load("dc.wav", wave_bytes(44100, 1, 16, dc_samples(44100, 1, 4096)));
    ASSERT_GT(h, 0);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(play_sound(h, PLAY_BACK, 1), 0);
        frames(10);
    }
    EXPECT_NEAR(level(1).first, 0.375f, 1e-4);   // voices at 22050, 14700 and 7350 frames
    // The position belongs to the most recent play, here voice 2. It stood at 7350 and the level
    // check just above mixed one more frame.
    EXPECT_EQ(get_sound_position(h), 7351);

    // A fourth play with restart takes voice 0 again and starts it over.
    ASSERT_EQ(play_sound(h, PLAY_BACK, 1), 0);
    EXPECT_EQ(get_sound_position(h), 0);
    EXPECT_NEAR(level(1).first, 0.375f, 1e-4);
    // Voice 1 stood at 14700 and two level checks added 2, so 40 * 735 = 29400 more brings it to
    // 44102, just past its 44100 frames. Voice 2 only reaches 36752.
    frames(40);   // voice 1 reaches its end; voice 0 (restarted) and voice 2 play on
    EXPECT_NEAR(level(1).first, 0.25f, 1e-4);

    // Voice 1 is idle and plays again; voice 2 is busy and restart 0 leaves it alone.
    ASSERT_EQ(play_sound(h, PLAY_BACK, 0), 0);
    EXPECT_NEAR(level(1).first, 0.375f, 1e-4);
    const int newest = get_sound_position(h);
    EXPECT_EQ(newest, 1);
    // It is voice 2's turn and it is busy. The call still succeeds, but no other voice is tried
    // and the newest play remains voice 1, so neither position nor level changes.
    ASSERT_EQ(play_sound(h, PLAY_BACK, 0), 0);
    EXPECT_EQ(get_sound_position(h), newest);
    EXPECT_NEAR(level(1).first, 0.375f, 1e-4);

    stop_sound(h);
    // stop_sound silences all voices of the handle, not only the newest one.
    EXPECT_EQ(is_sound_playing(h), 0);
    EXPECT_FLOAT_EQ(level(1).first, 0.0f);
}

TEST_F(PlatformSound, BufferCountIsClampedToOneThroughEight) {
    struct Case {
        int buffers;
        int voices;
    } cases[] = {{0, 1}, {-3, 1}, {1, 1}, {3, 3}, {8, 8}, {20, 8}};
    for (const Case& c : cases) {
        const int h = load("dc.wav", wave_bytes(44100, 1, 16, dc_samples(4410, 1, 1024)), c.buffers);
        ASSERT_GT(h, 0);
        // Ten plays are more than the largest voice count, so every voice is busy. Each adds 1024
        // / 32768 = 1/32, and even eight of them reach only 0.25, well below the clamp.
        for (int i = 0; i < 10; ++i) play_sound(h, PLAY_LOOP, 1);
        EXPECT_NEAR(level(1).first, c.voices / 32.0f, 1e-4) << c.buffers;
        delete_sound(h);
    }
}

TEST_F(PlatformSound, OnceEndsAfterItsLengthAndReportsZeroAfterwards) {
    // 11025 frames = exactly 15 game frames.
    const int h = load("quarter.wav", wave_bytes(44100, 1, 16, sine_samples(11025, 44100, 440, 0.5)));
    ASSERT_GT(h, 0);
    EXPECT_EQ(get_sound_position(h), 0);   // never played
    // None of these types loops: each plays the sound through once and stops.
    for (int type : {PLAY_BACK, 0, 2, 7}) {
        ASSERT_EQ(play_sound(h, type, 1), 0);
        frames(14);
        EXPECT_EQ(is_sound_playing(h), 1) << type;
        EXPECT_EQ(get_sound_position(h), 14 * FRAME) << type;
        // After 14 frames 10290 samples have played and exactly 735 are left. The sound must end
        // within this frame and not one frame later.
        frames(1);
        EXPECT_EQ(is_sound_playing(h), 0) << type;
        EXPECT_EQ(get_sound_position(h), 0) << type;
    }
    // Stopped part way: reads as the start again.
    play_sound(h, PLAY_BACK, 1);
    frames(5);
    stop_sound(h);
    EXPECT_EQ(get_sound_position(h), 0);
}

TEST_F(PlatformSound, LoopWrapsToTheLoopStart) {
    struct Case {
        int loop_ms;
        int frames;
        // 100 ms is frame 4410, which leaves a loop of 11025 - 4410 = 6615 frames. After 24 game
        // frames 17640 have played; 13230 of them lie past the loop start, exactly two rounds, so
        // the position is 4410 again and not 11025.
        int position;
    } cases[] = {
        {100, 15, 4410},       // 11025 wraps to the loop start at 4410
        {100, 16, 4410 + FRAME},
        {100, 24, 4410 + (24 * FRAME - 4410) % 6615},
        {0, 15, 0},            // whole sound
        {0, 17, 2 * FRAME},
        {250, 16, FRAME},      // at the end: loops the whole sound
        {1000, 16, FRAME},     // past the end: loops the whole sound
        {-5, 16, FRAME},
    };
    const int h = load("quarter.wav", wave_bytes(44100, 1, 16, sine_samples(11025, 44100, 440, 0.5)));
    ASSERT_GT(h, 0);
    for (const Case& c : cases) {
        // The loop start is set before each play and replaces the one from the case before, since
        // all cases share one handle.
        ASSERT_EQ(set_sound_loop_start(h, c.loop_ms), 0);
        ASSERT_EQ(play_sound(h, PLAY_LOOP, 1), 0);
        frames(c.frames);
        EXPECT_EQ(is_sound_playing(h), 1) << c.loop_ms << " " << c.frames;
        EXPECT_EQ(get_sound_position(h), c.position) << c.loop_ms << " " << c.frames;
        stop_sound(h);
    }
}

TEST_F(PlatformSound, PositionsCountFramesOfTheSourceRate) {
    struct Case {
        int rate;
        // Sixty game frames last one second, so the position should equal the rate. For 48000 and
        // 8000 Hz the step per output frame is not a whole number, and the result may fall one
        // frame short.
        int low, high;   // position after 60 game frames
    } cases[] = {{44100, 44100, 44100}, {22050, 22050, 22050}, {48000, 47999, 48000}, {8000, 7999, 8000}};
    for (const Case& c : cases) {
        // Three seconds of sound keep the voice playing through both reads, which end after two
        // seconds. A finished sound would report 0.
        const int h = load("long.wav", wave_bytes(c.rate, 1, 16, dc_samples(3 * c.rate, 1, 100)));
        ASSERT_GT(h, 0);
        ASSERT_EQ(play_sound(h, PLAY_BACK, 1), 0);
        frames(60);
        const int pos = get_sound_position(h);
        EXPECT_GE(pos, c.low) << c.rate;
        EXPECT_LE(pos, c.high) << c.rate;
        frames(60);
        EXPECT_GE(get_sound_position(h), 2 * c.low) << c.rate;
        delete_sound(h);
    }
}

TEST_F(PlatformSound, BadHandlesDoNothing) {
    const int live = load("dc.wav", wave_bytes(44100, 1, 16, dc_samples(4410, 1, 4096)));
    ASSERT_GT(live, 0);
    const int deleted = load("gone.wav", wave_bytes(44100, 1, 16, dc_samples(4410, 1, 4096)));
    ASSERT_GT(deleted, 0);
    ASSERT_EQ(play_sound(deleted, PLAY_LOOP, 1), 0);
    ASSERT_EQ(delete_sound(deleted), 0);
    EXPECT_FLOAT_EQ(level(1).first, 0.0f);   // a deleted sound stops sounding

    // A graphic's handle is live but of another kind, so the sound calls must check the kind and
    // not just whether the number is in use.
    const int graphic = handle_new(HandleKind::Graphic);
    // The list covers a negative number, zero, a deleted sound, a handle of the wrong kind and a
    // number not yet given out. All seven calls must answer -1 for each of them.
    for (int h : {-1, 0, deleted, graphic, live + 100000}) {
        EXPECT_EQ(play_sound(h, PLAY_BACK, 1), -1) << h;
        EXPECT_EQ(stop_sound(h), -1) << h;
        EXPECT_EQ(is_sound_playing(h), -1) << h;
        EXPECT_EQ(set_sound_loop_start(h, 10), -1) << h;
        EXPECT_EQ(set_sound_volume(h, 100), -1) << h;
        EXPECT_EQ(get_sound_position(h), -1) << h;
        EXPECT_EQ(delete_sound(h), -1) << h;
    }
    handle_release(graphic);
    EXPECT_FLOAT_EQ(level(1).first, 0.0f);
    // The live sound was never played. It answers 0, not -1, so the bad calls have left it intact.
    EXPECT_EQ(is_sound_playing(live), 0);

    // Handle numbers are not given out again.
    const int next = load("dc2.wav", wave_bytes(44100, 1, 16, dc_samples(4410, 1, 4096)));
    EXPECT_GT(next, deleted);
}

// A refused file gives -1, whether it is not a sound at all, lacks its format chunk or its
// samples, or has a format the mixer does not take. The header-only case passes its length of 12
// explicitly, because its bytes include zeros that would otherwise end the string early.
TEST_F(PlatformSound, UnreadableFilesFailToLoad) {
    const std::vector<int> some = dc_samples(120, 1, 1000);
    std::string no_format = wave_bytes(44100, 1, 16, some);
    // The format chunk's name starts at byte 12, after RIFF, the size and WAVE. Renaming it leaves
    // a well-formed file that never describes its samples.
    std::memcpy(&no_format[12], "junk", 4);
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"text.wav", "hello, this is not a sound file at all"},
        {"empty.wav", ""},
        {"riff_only.wav", std::string("RIFF\x04\0\0\0WAVE", 12)},
        {"no_format.wav", no_format},
        {"no_frames.wav", wave_bytes(44100, 1, 16, {})},
        {"bits24.wav", wave_bytes(44100, 1, 24, some)},
        {"bits12.wav", wave_bytes(44100, 1, 12, some)},
        {"float.wav", wave_bytes(44100, 1, 16, some, 3)},
        {"three_channels.wav", wave_bytes(44100, 3, 16, dc_samples(100, 3, 1000))},
        {"rate0.wav", wave_bytes(0, 1, 16, some)},
        {"broken.ogg", std::string("OggS") + std::string(200, '\x5a')},
    };
    for (const Case& c : cases) EXPECT_EQ(load(c.name, c.bytes), -1) << c.name;
    EXPECT_EQ(load_sound("missing.wav", 3), -1);
    // A null name is answered with -1 like a missing file.
    EXPECT_EQ(load_sound(nullptr, 3), -1);
}

TEST_F(PlatformSound, TruncatedWaveKeepsTheFramesThatAreThere) {
    // The data chunk claims 1000 more bytes than the file holds: 4410 frames play.
    const int h = load("cut.wav", wave_bytes(44100, 1, 16, dc_samples(4410, 1, 4096), 1, 1000));
    ASSERT_GT(h, 0);
    play_sound(h, PLAY_BACK, 1);
    // The 1000 claimed bytes would be 500 more frames. Had they been counted, 4910 frames would
    // need a seventh game frame.
    EXPECT_EQ(frames_until_silent(h, 100), 6);   // 4410 = 6 game frames
}

TEST_F(PlatformSound, OggDecodesToItsLengthAndLevel) {
    struct Case {
        const char* name;
        int rate, channels, length;   // length in source frames
    } cases[] = {
        {"short.ogg", 22050, 1, 11025},     // decoded whole at load
        {"long.ogg", 44100, 2, 3 * 44100},  // streamed while it plays
    };
    for (const Case& c : cases) {
        const int h = load(c.name, ogg_bytes(c.rate, c.channels, c.length, 441, 0.5));
        ASSERT_GT(h, 0) << c.name;
        ASSERT_EQ(play_sound(h, PLAY_BACK, 1), 0);
        // The mix carries the sine: its RMS is 0.5 / sqrt(2) on both sides.
        std::vector<float> buffer(2 * 4410);
        sound_mix(buffer.data(), 4410);
        double left = 0, right = 0;
        for (size_t i = 0; i < buffer.size(); i += 2) {
            left += buffer[i] * buffer[i];
            right += buffer[i + 1] * buffer[i + 1];
        }
        // Vorbis is lossy, so the level is compared with a wide tolerance.
        EXPECT_NEAR(std::sqrt(left / 4410), 0.3536, 0.03) << c.name;
        EXPECT_NEAR(std::sqrt(right / 4410), 0.3536, 0.03) << c.name;

        // What is left ends on the frame its exact length says.
        const int remaining_out = static_cast<int>(static_cast<int64_t>(c.length) * 44100 / c.rate) - 4410;
        // Rounds up, since a partly filled game frame still counts: 17640 / 735 = 24 for the short
        // file and 127890 / 735 = 174 for the long one.
        const int expected = (remaining_out + FRAME - 1) / FRAME;
        EXPECT_EQ(frames_until_silent(h, 1000), expected) << c.name;
    }
}

TEST_F(PlatformSound, StreamedOggLoopsBackToItsLoopStart) {
    const int h = load("music.ogg", ogg_bytes(44100, 1, 3 * 44100, 441, 0.5));
    ASSERT_GT(h, 0);
    // 1000 ms is frame 44100, so the wrap has to seek into the middle of the stream and not just
    // back to its beginning.
    ASSERT_EQ(set_sound_loop_start(h, 1000), 0);
    ASSERT_EQ(play_sound(h, PLAY_LOOP, 1), 0);
    frames(185);   // 135975 frames: past the end at 132300, wrapped by 3675
    EXPECT_EQ(is_sound_playing(h), 1);
    EXPECT_EQ(get_sound_position(h), 44100 + 3675);
    // After the seek the tone goes on.
    std::vector<float> buffer(2 * 4410);
    sound_mix(buffer.data(), 4410);
    float peak = 0;
    for (float v : buffer) peak = std::max(peak, std::fabs(v));
    // The sine peaks near 0.5. The lower limit allows for coding loss but still fails if the
    // stream falls silent after the seek.
    EXPECT_GT(peak, 0.4f);
    // Restarting the playing voice opens the stream afresh at its start.
    for (int i = 0; i < 3; ++i) play_sound(h, PLAY_LOOP, 1);
    // The first play used voice 0, so these three take voices 1, 2 and then 0 again. The last one
    // therefore restarts the voice that had already wrapped.
    EXPECT_EQ(get_sound_position(h), 0);
}

TEST_F(PlatformSound, DeviceModeOpensAndKeepsLoadedSounds) {
    const int h = load("dc.wav", wave_bytes(44100, 1, 16, dc_samples(44100, 1, 4096)));
    ASSERT_GT(h, 0);
    // Must come before sound_init(true), which opens the device. The last argument, 0, keeps a
    // driver already named in the environment; otherwise SDL's dummy driver is used, which needs
    // no sound hardware.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(sound_init(true), 0);
    // The handle was loaded before the device was opened and must still work. A device takes sound
    // at its own pace, so only states that do not depend on timing are checked here, no positions.
    EXPECT_EQ(play_sound(h, PLAY_LOOP, 1), 0);
    EXPECT_EQ(is_sound_playing(h), 1);
    EXPECT_EQ(set_sound_volume(h, 128), 0);
    EXPECT_EQ(stop_sound(h), 0);
    EXPECT_EQ(is_sound_playing(h), 0);
    ASSERT_EQ(sound_init(false), 0);
    // Back without a device: frames advance the mix again.
    play_sound(h, PLAY_BACK, 1);
    frames(2);
    // Without a device the test's own steps move the sound again, 2 * 735 = 1470 frames from a
    // fresh start.
    EXPECT_EQ(get_sound_position(h), 2 * FRAME);
}

}   // namespace
