// Replay and companion downloads into slot files against the loopback service.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "action/backdrop.h"
#include "action/records.h"
#include "online/download_endpoints.h"
#include "online/http_request.h"
#include "tests/support/online_service.h"

namespace {

// Downloads replays and companions from a loopback server into numbered slot files under a
// temporary root. Successful calls are checked by comparing the file with the served bytes and by
// reading the recorded query. For failures the tests look at the notice and at the folder, which
// must hold no new file. The download calls return nothing that is checked here, so notice and
// files are the whole result.
class DownloadEndpoints : public OnlineService {
protected:
    // Read in binary mode so that line ends are not translated. A missing file gives an empty
    // string, which differs from the bodies compared here.
    std::string contents(const std::string& relative) const {
        std::ifstream in(root_.file(relative), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    bool exists(const std::string& relative) const { return std::filesystem::exists(root_.file(relative)); }
};

// Bytes that a text step would mangle: zeros, CR LF, high bytes.
std::string binary_bytes(size_t n) {
    std::string s(n, '\0');
    // 37 is odd, so 256 bytes in a row run through all 256 values. The first ones are 11, 48 and
    // 85.
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 37 + 11) & 0xFF);
    return s;
}

TEST_F(DownloadEndpoints, BodiesLandByteForByteInTheSlotFile) {
    const std::string replay = binary_bytes(628 + 2 * 3000 + 12);
    const std::string companion = binary_bytes(60);
    serve(REPLAY_DOWNLOAD_PATH, http_reply(200, replay));
    serve(COMPANION_DOWNLOAD_PATH, http_reply(200, companion));
    serve(RANDOM_COMPANION_PATH, http_reply(200, companion));

    rp_dl("100", "a&b c");
    mn_dl(1, "7", "m1");
    // The first argument selects the folder: 1 is the download folder, 0 the player's own.
    mn_dl(0, "99", "m2");
    random_vuzuriv_dl("3");
    EXPECT_STREQ(notice.text, UNTOUCHED);
    EXPECT_EQ(contents("dat/rep_dl/replay100.dat"), replay);
    EXPECT_EQ(contents("dat/vuzuriv_dl/vuzuriv7.dat"), companion);
    EXPECT_EQ(contents("dat/vuzuriv/vuzuriv99.dat"), companion);
    EXPECT_EQ(contents("dat/vuzuriv_dl/vuzuriv3.dat"), companion);

    const auto rp = requests_to(REPLAY_DOWNLOAD_PATH);
    ASSERT_EQ(rp.size(), 1u);
    EXPECT_EQ(rp[0].method, "GET");
    // One parameter value, however many separators it holds.
    EXPECT_EQ(rp[0].query, "id=a%26b%20c&game=yes");
    EXPECT_EQ(form_fields(rp[0].query).at("id"), "a&b c");
    // The random download names no companion, so its request carries no query.
    const auto random = requests_to(RANDOM_COMPANION_PATH);
    ASSERT_EQ(random.size(), 1u);
    EXPECT_FALSE(random[0].has_query);
    EXPECT_EQ(requests_to(COMPANION_DOWNLOAD_PATH).at(0).query, "id=m1&game=yes");
}

// The table mixes bad replies with bad slot names, and both must end with the same notice and an
// empty folder. The later parts cover the companion limits, an occupied slot and servers that
// cannot be used.
TEST_F(DownloadEndpoints, EveryFailureLeavesNoNewFileAndTheSlotAlone) {
    struct Case {
        const char* name;
        TestReply reply;
        const char* slot;
    };
    TestReply short_body = http_reply(200, std::string(500, 'r'));
    // Takes 400 bytes off the end, which leaves 100 of the body's 500.
    short_body.bytes.resize(short_body.bytes.size() - 400);
    const Case cases[] = {
        {"404", http_reply(404, "missing"), "5"},
        {"short body then close", short_body, "5"},
        {"above the replay cap", http_reply(200, std::string(REPLAY_DOWNLOAD_CAP + 1, 'r')), "5"},
        {"stalled", stalled(), "5"},
        {"slot 0", http_reply(200, "r"), "0"},
        {"slot 101", http_reply(200, "r"), "101"},
        {"slot not decimal", http_reply(200, "r"), "../5"},
        {"slot with a sign", http_reply(200, "r"), "+5"},
        {"empty slot", http_reply(200, "r"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serve(REPLAY_DOWNLOAD_PATH, c.reply);
        set_notice(UNTOUCHED, 0);
        rp_dl(c.slot, "id");
        EXPECT_STREQ(notice.text, CONNECT_ERROR_NOTICE);
        EXPECT_EQ(notice.colour, 2);
        // The whole folder is checked and not just slot 5, so a partial or temporary file left
        // behind would fail too.
        EXPECT_TRUE(std::filesystem::is_empty(root_.file("dat/rep_dl")));
    }
    // A malformed slot sends nothing at all.
    EXPECT_EQ(requests_to(REPLAY_DOWNLOAD_PATH).size(), 4u);

    // Companion files are capped at 4 KiB, and slot 100 is not one of theirs.
    serve(COMPANION_DOWNLOAD_PATH, http_reply(200, std::string(COMPANION_DOWNLOAD_CAP + 1, 'm')));
    mn_dl(1, "1", "x");
    EXPECT_FALSE(exists("dat/vuzuriv_dl/vuzuriv1.dat"));
    serve(COMPANION_DOWNLOAD_PATH, http_reply(200, "m"));
    // Replays accept slot 100, as the test above shows, but companions do not.
    mn_dl(0, "100", "x");
    EXPECT_TRUE(std::filesystem::is_empty(root_.file("dat/vuzuriv")));

    // An existing slot file is never replaced.
    { std::ofstream(root_.file("dat/vuzuriv_dl/vuzuriv2.dat"), std::ios::binary) << "mine"; }
    serve(RANDOM_COMPANION_PATH, http_reply(200, "theirs"));
    set_notice(UNTOUCHED, 0);
    // Slot 2 already holds "mine", so the good reply must not be stored, and the player sees the
    // connection notice.
    random_vuzuriv_dl("2");
    EXPECT_STREQ(notice.text, CONNECT_ERROR_NOTICE);
    EXPECT_EQ(contents("dat/vuzuriv_dl/vuzuriv2.dat"), "mine");

    // Three targets that give no usable connection. Slot 9 has not been used before, so a file
    // there could come only from these calls.
    for (Aim where : {REFUSED, ROGUE, NO_HOST}) {
        aim(where);
        set_notice(UNTOUCHED, 0);
        rp_dl("9", "id");
        EXPECT_STREQ(notice.text, CONNECT_ERROR_NOTICE);
        EXPECT_FALSE(exists("dat/rep_dl/replay9.dat"));
    }
}

}  // namespace
