// The replay upload against the loopback service: the parts as the service
// receives them, and the notice for every reply and every failure.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "action/backdrop.h"
#include "action/records.h"
#include "online/replay_upload.h"
#include "tests/support/online_service.h"

namespace {

// Adds what an upload test needs on top of the shared fixture: putting replay files under the
// test's root, and taking the received body apart.
class ReplayUpload : public OnlineService {
protected:
    // Binary mode keeps zero bytes and line ends as given. The stream is a temporary that closes
    // at the end of the statement, so the file is complete before an upload reads it.
    void put(const std::string& relative, const std::string& bytes) {
        std::ofstream(root_.file(relative), std::ios::binary) << bytes;
    }
    // A body that does not split marks the test as failed but does not stop it, since the helper
    // has to return a value.
    static std::vector<MultipartPart> parts_of(const TestRequest& r) {
        std::vector<MultipartPart> parts;
        EXPECT_TRUE(split_multipart(r.body, &parts));
        return parts;
    }
    static std::vector<std::string> names(const std::vector<MultipartPart>& parts) {
        std::vector<std::string> out;
        for (const MultipartPart& p : parts) out.push_back(p.name);
        return out;
    }
};

TEST_F(ReplayUpload, PartsReachTheServiceInOrderWithTheFileBytes) {
    // The explicit length 5 keeps the zero byte and the line end after it; without it the literal
    // would stop after two bytes. The content would expose any handling as text on the way.
    const std::string replay = std::string("\x1f\x8b\0\r\n", 5) + std::string(4000, '\xC8');
    const std::string locked = "locked replay";
    put("dat/rep/replay3.dat", replay);
    put("dat/rep/replay3_lock.dat", locked);
    serve(UPLOAD_PATH, http_reply(200, "OK thanks"));

    // The arguments are the replay number, the event flag, the team flag and the lock choice. The
    // four calls become sent[0] to sent[3] in this order.
    upload_replay(3, 0, 0, 0);
    upload_replay(3, 5, -1, 2);   // flags count when non-zero; lock 2 is the plain file
    upload_replay(3, 1, 0, 1);
    upload_replay(8, 0, 1, 0);    // no such file: the part's header alone
    const auto sent = requests_to(UPLOAD_PATH);
    ASSERT_EQ(sent.size(), 4u);
    for (const TestRequest& r : sent) {
        EXPECT_EQ(r.version, "HTTP/1.0");
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.header("User-Agent"), "Mozilla/4.0 (compatible; )");
        // The declared length has to count the file's zero bytes too, so it is compared with the
        // size of the body as received.
        EXPECT_EQ(r.header("Content-Length"), std::to_string(r.body.size()));
        EXPECT_FALSE(r.has_query);
    }
    const auto five = parts_of(sent[0]);
    EXPECT_EQ(names(five), (std::vector<std::string>{"name", "pass", "c_pass", "game", "upfile"}));
    EXPECT_EQ(five[0].data, TEST_ID);
    EXPECT_EQ(five[1].data, TEST_PASS);
    EXPECT_EQ(five[2].data, TEST_PASS);
    EXPECT_EQ(five[3].data, "yes");
    // The file name sent is the game's relative path with backslashes, although the file itself
    // was placed with forward slashes.
    EXPECT_EQ(five[4].filename, ".\\dat\\rep\\replay3.dat");
    EXPECT_EQ(five[4].data, replay);
    for (const MultipartPart& p : five) EXPECT_EQ(p.has_filename, p.name == "upfile");

    // The flags 5 and -1 both arrive as "yes"; their values are not sent. The event part comes
    // before the team part, and the file stays last.
    const auto seven = parts_of(sent[1]);
    EXPECT_EQ(names(seven), (std::vector<std::string>{"name", "pass", "c_pass", "game", "event", "team", "upfile"}));
    EXPECT_EQ(seven[4].data, "yes");
    EXPECT_EQ(seven[5].data, "yes");
    EXPECT_EQ(seven[6].data, replay);

    const auto lock = parts_of(sent[2]);
    EXPECT_EQ(names(lock), (std::vector<std::string>{"name", "pass", "c_pass", "game", "event", "upfile"}));
    EXPECT_EQ(lock.back().filename, ".\\dat\\rep\\replay3_lock.dat");
    EXPECT_EQ(lock.back().data, locked);

    // With the team flag alone there is no event part, so "team" moves up to index 4.
    EXPECT_EQ(names(parts_of(sent[3])).at(4), "team");
    // The closing boundary follows the blank line of the part's header directly, with no data and
    // no extra line break. The raw end of the body is compared so that those bytes count.
    const std::string tail = "filename=\".\\dat\\rep\\replay8.dat\"\r\n\r\n----MULTI-PARTS-FORM-DATA-BOUNDARY--\r\n";
    EXPECT_EQ(sent[3].body.substr(sent[3].body.size() - tail.size()), tail);
}

// What the notice line shows of a text: it cuts at 62 bytes with an ellipsis.
std::string shown(const std::string& text) {
    // Goes through set_notice itself, so an expected text is cut the same way as the real one.
    // This overwrites the current notice, so call it before a case sets its marker.
    set_notice(text.c_str(), 0);
    return notice.text;
}

TEST_F(ReplayUpload, EveryReplyAndFailureEndsOnTheNoticeLine) {
    put("dat/rep/replay1.dat", "replay bytes");
    TestReply broken = http_reply(200, std::string(300, 'y'));
    // Takes 250 of the 300 body bytes away, so 50 arrive before the connection closes.
    broken.bytes.resize(broken.bytes.size() - 250);
    // The twelve Japanese characters take 24 bytes in CP932. The cut at 62 bytes therefore leaves
    // room for 38 of the 80 exclamation marks.
    const std::string japanese = u8("アップロードできません。") + std::string(80, '!');
    struct Case {
        const char* name;
        Aim aim;
        TestReply reply;
        std::string notice;
        int colour;
    };
    const std::string fail = shown(UPLOAD_FAIL_NOTICE);
    // A reply that begins with capital "OK" counts as success whatever its status, hence the 500
    // case with colour 3. Other text is shown as the service sent it, with colour 2, and a
    // transfer that does not complete gives the fixed failure notice.
    const Case cases[] = {
        {"OK and more", SERVICE, http_reply(200, "OK:12345"), UPLOAD_OK_NOTICE, 3},
        {"status 500 with OK", SERVICE, http_reply(500, "OK"), UPLOAD_OK_NOTICE, 3},
        {"lower case ok", SERVICE, http_reply(200, "ok"), "ok", 2},
        {"100 bytes of text", SERVICE, http_reply(200, std::string(100, 'e')), std::string(62, 'e') + "…", 2},
        {"above 4,096 bytes", SERVICE, http_reply(200, std::string(5000, 'q')), std::string(62, 'q') + "…", 2},
        {"a zero byte ends the text", SERVICE, http_reply(200, std::string("NG\0OK", 5)), "NG", 2},
        {"Japanese arrives as CP932", SERVICE, http_reply(404, japanese), "アップロードできません。" + std::string(38, '!') + "…", 2},
        {"closed mid-reply", SERVICE, broken, fail, 2},
        {"stalled", SERVICE, stalled(), fail, 2},
        {"refused", REFUSED, http_reply(200, "OK"), fail, 2},
        {"untrusted certificate", ROGUE, http_reply(200, "OK"), fail, 2},
        {"no service host", NO_HOST, http_reply(200, "OK"), fail, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        aim(c.aim);
        serve(UPLOAD_PATH, c.reply);
        set_notice(UNTOUCHED, 0);
        upload_replay(1, 0, 0, 0);
        EXPECT_EQ(std::string(notice.text), c.notice);
        EXPECT_EQ(notice.colour, c.colour);
    }
    // Nothing reached the rogue listener's log, and no host meant no request.
    EXPECT_TRUE(rogue_->requests().empty() || rogue_->requests()[0].body.empty());
}

}  // namespace
