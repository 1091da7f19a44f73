// The request routine and the version check against a loopback HTTPS server
// that the test starts with certificates of its own. The client trusts the test
// authority only through the CA-file setting; verification stays on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "action/records.h"
#include "action/backdrop.h"
#include "online/http_request.h"
#include "online/version_check.h"
#include "platform/platform.h"
#include "tests/support/https_server.h"
#include "tests/support/test_support.h"

namespace {

constexpr const char* UNTOUCHED = "-";   // the notice before each call

// Three listeners are started once and shared by the tests: one with a certificate from the test
// authority, one whose certificate the client must reject, and one without TLS. The environment,
// the notice and the root folder are set afresh for each test.
class OnlineRequest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        certs_ = new TestCertificates;
        // One folder per test process: ctest runs the cases side by side.
        ok_ = certs_->make(std::string(QV_BINARY_DIR) + "/online_certs_" + std::to_string(getpid()));
        // The server pointers stay null here. SetUp checks ok_ before it touches them, so each
        // test fails with a message instead of crashing.
        if (!ok_) return;
        tls_ = new TestServer(certs_->cert, certs_->key);
        rogue_ = new TestServer(certs_->rogue_cert, certs_->rogue_key);
        plain_ = new TestServer();
        serve_replies(*tls_);
        serve_replies(*plain_);
        // The rogue server has a good answer ready. A client that skipped verification would
        // receive 200 and "rogue", and the case expecting a failure would catch it.
        rogue_->route("/ok", [](const TestRequest&) { return http_reply(200, "rogue"); });
    }
    // Also runs after a failed setup, where deleting the null servers does nothing. The folder's
    // path lives in certs_, so the folder is removed before that object is deleted.
    static void TearDownTestSuite() {
        delete tls_;
        delete rogue_;
        delete plain_;
        std::error_code ec;
        if (certs_) std::filesystem::remove_all(certs_->dir, ec);
        delete certs_;
        tls_ = rogue_ = plain_ = nullptr;
    }

    // Each path stands for one way a server can answer. TLS and plain HTTP get the same set, so a
    // case can switch transport without changing what it expects.
    static void serve_replies(TestServer& s) {
        s.route("/ok", [](const TestRequest&) { return http_reply(200, "hello"); });
        s.route("/jp", [](const TestRequest&) { return http_reply(200, u8str("日本語の返事です")); });
        s.route("/long", [](const TestRequest&) { return http_reply(200, long_body()); });
        s.route("/empty", [](const TestRequest&) { return http_reply(200, ""); });
        s.route("/404", [](const TestRequest&) { return http_reply(404, "missing"); });
        s.route("/500", [](const TestRequest&) { return http_reply(500, "broken"); });
        s.route("/301", [](const TestRequest&) { return http_reply(301, "", "Location: /moved\r\n"); });
        s.route("/302", [](const TestRequest&) { return http_reply(302, "", "Location: /moved\r\n"); });
        // Sends nothing and holds the connection for 5,000 ms. The client's timeout is 2,000 ms,
        // so the client gives up first.
        s.route("/stall_head", [](const TestRequest&) { return TestReply{"", 5000}; });
        s.route("/stall_body", [](const TestRequest&) {
            TestReply r = http_reply(200, std::string(100, 'x'));
            // Ten of the 100 body bytes go out before the stall. The client has the status by
            // then, so the failure falls in reading the body and not in sending the request.
            r.bytes.resize(r.bytes.size() - 90);
            r.stall_ms = 5000;
            return r;
        });
        s.route("/short", [](const TestRequest&) {
            TestReply r = http_reply(200, std::string(1000, 'x'));
            // Leaves 10 of the 1,000 bytes.
            r.bytes.resize(r.bytes.size() - 990);   // then the connection closes
            return r;
        });
        // One byte more than 1 MiB, that is 1,048,577 bytes, for the case where a text reply
        // passes the cap.
        s.route("/big", [](const TestRequest&) { return http_reply(200, std::string((1 << 20) + 1, 'b')); });
        s.route("/garbage", [](const TestRequest&) { return TestReply{"HELLO THERE\r\n\r\n", 0}; });
        s.route("/echo", [](const TestRequest&) { return http_reply(200, "echo"); });
    }

    // Source literals are CP932 in the binary; the server speaks UTF-8.
    static std::string u8str(const char* cp932) { return cp932_to_utf8(cp932); }
    static std::string long_body() {
        // "あ" starts at byte 4095 and so straddles the first 4,096-byte read.
        return std::string(4095, 'a') + u8str("あいうえお") + std::string(2000, 'z');
    }

    // The order of the two assertions matters: when ok_ is false the servers are null and must not
    // be asked whether they are up. A fatal failure here also keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(ok_) << "the openssl tool made no certificates (scripts/setup installs it)";
        ASSERT_TRUE(tls_->up() && rogue_->up() && plain_->up()) << "no loopback listener";
        PlatformOptions options;
        // Relative save paths resolve under this folder, so downloads land in the test's own root.
        options.root = root_.path;
        platform_set_options(options);
        setenv("QUORVETH_CA_FILE", certs_->ca.c_str(), 1);
        // Must stay well below the 5,000 ms of the stalling routes, or they would no longer count
        // as a timeout.
        setenv("QUORVETH_HTTP_TIMEOUT_MS", "2000", 1);
        unsetenv("QUORVETH_SERVICE_HOST");
        // The servers outlive the single test, so requests logged by an earlier one would spoil
        // the counts.
        tls_->clear_requests();
        plain_->clear_requests();
        set_notice(UNTOUCHED, 0);
    }
    // The environment belongs to the process, so the settings are removed before the next test
    // starts.
    void TearDown() override {
        unsetenv("QUORVETH_CA_FILE");
        unsetenv("QUORVETH_HTTP_TIMEOUT_MS");
        unsetenv("QUORVETH_SERVICE_HOST");
    }

    static std::string https(int port, const std::string& path) {
        return "https://127.0.0.1:" + std::to_string(port) + path;
    }
    // Copies the texts into the fixed-size fields of the request; snprintf cuts what does not fit
    // and ends it with a zero. The parameters must arrive percent-encoded already. With an empty
    // save path the reply comes back as text, otherwise it goes to that file.
    static HttpRequest request(const std::string& url, const char* method = "GET", const std::string& params = "",
                               const std::string& save = "") {
        HttpRequest r;
        clear_http_request(r);
        std::snprintf(r.agent, sizeof r.agent, "HttpRequest");
        std::snprintf(r.url, sizeof r.url, "%s", url.c_str());
        std::snprintf(r.method, sizeof r.method, "%s", method);
        std::snprintf(r.params, sizeof r.params, "%s", params.c_str());
        std::snprintf(r.save_path, sizeof r.save_path, "%s", save.c_str());
        return r;
    }
    // The setting takes a bare host and port. A scheme in front would make service_host() reject
    // it.
    void host_setting(TestServer& s) {
        setenv("QUORVETH_SERVICE_HOST", ("127.0.0.1:" + std::to_string(s.port())).c_str(), 1);
    }

    static TestCertificates* certs_;
    static bool ok_;
    static TestServer* tls_;
    static TestServer* rogue_;
    static TestServer* plain_;
    // Not static, so each test gets a new root and sees no files of another.
    TempRoot root_;
};

TestCertificates* OnlineRequest::certs_ = nullptr;
bool OnlineRequest::ok_ = false;
TestServer* OnlineRequest::tls_ = nullptr;
TestServer* OnlineRequest::rogue_ = nullptr;
TestServer* OnlineRequest::plain_ = nullptr;

// Ports are known only once the listeners run, so the table names a target and the loop builds the
// URL from it.
enum Target { TLS, ROGUE, PLAIN_HTTP, NO_LISTENER, RAW_URL };

// The notice is a borrowed pointer, so the string behind it has to outlive the table.
struct TextCase {
    const char* name;
    Target target;
    const char* path;   // or the whole URL for RAW_URL
    bool result;
    std::string reply;
    const char* notice;
    int colour;
};

TEST_F(OnlineRequest, TextRepliesAndEveryFailureOnTheNoticeLine) {
    // The notice tells how far a request came. This one covers the time before a status arrives,
    // including a rejected certificate and a stall; read_fail covers the body after a 200; not_ok
    // covers a status other than 200, redirects included.
    const std::string send_fail = "HTTP要求送信に失敗";
    const std::string read_fail = "HTTPファイル読み込みに失敗";
    const std::string not_ok = "ステータスコードがOKでない";
    // The reply as the caller gets it, in CP932: 4,095 + 10 + 2,000 = 6,105 bytes from 6,110
    // served. Converting each 4,096-byte read by itself would split "あ" and miss this value.
    const std::string long_cp932 = std::string(4095, 'a') + "あいうえお" + std::string(2000, 'z');
    const TextCase cases[] = {
        {"plain 200", TLS, "/ok", true, "hello", UNTOUCHED, 0},
        {"Japanese text becomes CP932", TLS, "/jp", true, "日本語の返事です", UNTOUCHED, 0},
        {"character split at byte 4096", TLS, "/long", true, long_cp932, UNTOUCHED, 0},
        {"0-byte 200", TLS, "/empty", true, "", UNTOUCHED, 0},
        {"404", TLS, "/404", false, "", not_ok.c_str(), 2},
        {"500", TLS, "/500", false, "", not_ok.c_str(), 2},
        {"301 is not followed", TLS, "/301", false, "", not_ok.c_str(), 2},
        {"302 is not followed", TLS, "/302", false, "", not_ok.c_str(), 2},
        {"stall before the status", TLS, "/stall_head", false, "", send_fail.c_str(), 2},
        {"stall after the status", TLS, "/stall_body", false, "", read_fail.c_str(), 2},
        {"short body then close", TLS, "/short", false, "", read_fail.c_str(), 2},
        {"text above the cap", TLS, "/big", false, "", read_fail.c_str(), 2},
        {"no status line", TLS, "/garbage", false, "", "ステータスコードの取得に失敗", 2},
        {"untrusted certificate", ROGUE, "/ok", false, "", send_fail.c_str(), 2},
        {"nothing listening", NO_LISTENER, "/ok", false, "", send_fail.c_str(), 2},
        {"http on loopback", PLAIN_HTTP, "/ok", true, "hello", UNTOUCHED, 0},
        {"empty URL", RAW_URL, "", false, "", "URLが不正", 2},
        {"URL without host", RAW_URL, "https:///zizeza", false, "", "URL解析に失敗", 2},
        {"URL with a bad port", RAW_URL, "https://127.0.0.1:99999/", false, "", "URL解析に失敗", 2},
        {"not a URL", RAW_URL, "zizeza", false, "", "URL解析に失敗", 2},
        {"other scheme", RAW_URL, "ftp://127.0.0.1/ok", false, "", "HTTPでもHTTPSでもない", 2},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string url;
        switch (c.target) {
        case TLS: url = https(tls_->port(), c.path); break;
        case ROGUE: url = https(rogue_->port(), c.path); break;
        case PLAIN_HTTP: url = "http://127.0.0.1:" + std::to_string(plain_->port()) + c.path; break;
        // Nothing accepts connections on this port, so the request fails while connecting.
        case NO_LISTENER: url = https(unused_loopback_port(), c.path); break;
        case RAW_URL: url = c.path; break;
        }
        set_notice(UNTOUCHED, 0);
        // Starts with old text because the routine must clear it: the failing cases expect an
        // empty reply, not an unchanged one.
        std::string reply = "stale";
        EXPECT_EQ(send_request(request(url), reply), c.result);
        EXPECT_EQ(reply, c.reply);
        EXPECT_STREQ(notice.text, c.notice);
        EXPECT_EQ(notice.colour, c.colour);
    }
    // The redirect target was never asked for.
    for (const TestRequest& r : tls_->requests()) EXPECT_NE(r.target, "/moved") << "a redirect was followed";
    // The test authority is trusted only through the CA-file setting.
    unsetenv("QUORVETH_CA_FILE");
    std::string reply;
    // The same URL succeeded as the first case, so the missing setting is the one difference. The
    // last case left another notice on the line, which makes the text below a new one.
    EXPECT_FALSE(send_request(request(https(tls_->port(), "/ok")), reply));
    EXPECT_STREQ(notice.text, send_fail.c_str());
}

// The four requests are sent one after another, so seen[0] to seen[3] match them in order.
TEST_F(OnlineRequest, RequestShapesOfGetAndPost) {
    std::string reply;
    ASSERT_TRUE(send_request(request(https(tls_->port(), "/echo")), reply));
    ASSERT_TRUE(send_request(request(https(tls_->port(), "/echo"), "GET", "id=a%20b&game=yes"), reply));
    ASSERT_TRUE(send_request(request(https(tls_->port(), "/echo"), "POST", "name=x&pass=%2B"), reply));
    ASSERT_TRUE(send_request(request(https(tls_->port(), "/echo"), "POST"), reply));
    const std::vector<TestRequest> seen = tls_->requests();
    ASSERT_EQ(seen.size(), 4u);
    for (const TestRequest& r : seen) {
        EXPECT_EQ(r.header("User-Agent"), "HttpRequest");
        // The client must send a POST body straight away, without asking the server for an interim
        // reply first. It must not carry cookies either.
        EXPECT_EQ(r.header("Expect"), "");
        EXPECT_EQ(r.header("Cookie"), "");
    }
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].target, "/echo");   // bare path, no "?"
    EXPECT_FALSE(seen[0].has_query);
    // GET parameters go into the query and POST parameters into the body.
    EXPECT_EQ(form_decode(seen[1].query), "id=a b&game=yes");
    EXPECT_EQ(seen[2].method, "POST");
    EXPECT_EQ(seen[2].header("Content-Type"), "application/x-www-form-urlencoded");
    // "%2B" arrives as it was given. Encoding it a second time would have made it "%252B".
    EXPECT_EQ(seen[2].body, "name=x&pass=%2B");
    // A POST without parameters still declares the form type and a length of 0.
    EXPECT_EQ(seen[3].header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(seen[3].header("Content-Length"), "0");
    EXPECT_EQ(seen[3].body, "");

    // Works byte by byte with upper-case hex digits. A space becomes "%20" and not "+", while "~",
    // "_", "." and "-" stay. The last two bytes are "あ" in CP932 and are encoded as they are, with
    // no step through UTF-8.
    EXPECT_EQ(percent_encode("a b+&=~_.-\x82\xa0"), "a%20b%2B%26%3D~_.-%82%A0");
}

TEST_F(OnlineRequest, FileRepliesAreCreatedExclusivelyAndNeverLeftHalf) {
    const std::string read_fail = "HTTPファイル読み込みに失敗";
    std::string reply = "stale";
    // A whole reply lands in a new file and the text reply stays empty.
    ASSERT_TRUE(send_request(request(https(tls_->port(), "/long"), "GET", "", "dat/rep_dl/replay1.dat"), reply));
    EXPECT_EQ(reply, "");
    std::ifstream in(root_.file("dat/rep_dl/replay1.dat"), std::ios::binary);
    const std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A saved file holds the served UTF-8 bytes as they came. Conversion to CP932 applies to text
    // replies alone.
    EXPECT_EQ(got, long_body());

    // A body that breaks off, stalls or passes the caller's cap leaves no file.
    for (const char* path : {"/short", "/stall_body", "/long"}) {
        SCOPED_TRACE(path);
        set_notice(UNTOUCHED, 0);
        EXPECT_FALSE(send_request(request(https(tls_->port(), path), "GET", "", "dat/rep_dl/replay2.dat"), reply,
                                  nullptr, 5000));
        EXPECT_FALSE(std::filesystem::exists(root_.file("dat/rep_dl/replay2.dat")));
        EXPECT_STREQ(notice.text, read_fail.c_str());
    }
    // A non-200 reply makes no file either.
    EXPECT_FALSE(send_request(request(https(tls_->port(), "/404"), "GET", "", "dat/rep_dl/replay2.dat"), reply));
    EXPECT_FALSE(std::filesystem::exists(root_.file("dat/rep_dl/replay2.dat")));

    // An existing target is left as it was.
    { std::ofstream(root_.file("dat/rep_dl/replay3.dat")) << "mine"; }
    set_notice(UNTOUCHED, 0);
    // The server answers 200 here, so it is the existing file that makes the call fail, with the
    // same notice as a broken body.
    EXPECT_FALSE(send_request(request(https(tls_->port(), "/ok"), "GET", "", "dat/rep_dl/replay3.dat"), reply));
    EXPECT_STREQ(notice.text, read_fail.c_str());
    std::ifstream kept(root_.file("dat/rep_dl/replay3.dat"));
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "mine");
}

struct VersionCase {
    const char* name;
    std::string body;   // UTF-8 as served
    int status;
    bool result;
    const char* notice;
};

// The last string has to equal "400" exactly. An empty array counts as outdated, not as a broken
// reply, and a status of 500 gives the connection notice even though its body would have passed.
TEST_F(OnlineRequest, VersionCheckTakesTheLastStringOfTheReply) {
    const std::string outdated = OUTDATED_NOTICE;
    const std::string response = RESPONSE_ERROR_NOTICE;
    const std::string connect = CONNECT_ERROR_NOTICE;
    // The literal with invalid UTF-8 is written in two pieces, because the hex escape would
    // otherwise take the zeros after it as further digits.
    const VersionCase cases[] = {
        {"this version", "[\"400\"]", 200, true, UNTOUCHED},
        {"newer release", "[\"401\"]", 200, false, outdated.c_str()},
        {"a space counts", "[\"400 \"]", 200, false, outdated.c_str()},
        {"only the last string", "[\"399\",\"400\"]", 200, true, UNTOUCHED},
        {"last string differs", "[\"400\",\"399\"]", 200, false, outdated.c_str()},
        {"empty array", "[]", 200, false, outdated.c_str()},
        {"not JSON", "not json", 200, false, response.c_str()},
        {"0-byte reply", "", 200, false, response.c_str()},
        {"not an array", "{\"v\":\"400\"}", 200, false, response.c_str()},
        {"a number element", "[400]", 200, false, response.c_str()},
        {"invalid UTF-8", "[\"4\xff" "00\"]", 200, false, response.c_str()},
        {"service error", "[\"400\"]", 500, false, connect.c_str()},
    };
    host_setting(*tls_);
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The route stays on the shared server after this loop ends, so the handler captures
        // copies by value and not references into the local table.
        const std::string body = c.body;
        const int status = c.status;
        tls_->route(VERSION_PATH, [body, status](const TestRequest&) { return http_reply(status, body); });
        // Cleared for each case, so that the count below belongs to this one call.
        tls_->clear_requests();
        set_notice(UNTOUCHED, 0);
        EXPECT_EQ(get_version(), c.result);
        EXPECT_STREQ(notice.text, c.notice);
        // Comparing with a std::string compares the text, not the pointers. Colour 0 is the
        // marker's own, so a success must leave it in place.
        EXPECT_EQ(notice.colour, c.notice == std::string(UNTOUCHED) ? 0 : 2);
        const std::vector<TestRequest> seen = tls_->requests();
        // One call makes exactly one request, also when it fails: there is no second try.
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].method, "GET");
        EXPECT_EQ(seen[0].target, VERSION_PATH);
    }
}

TEST_F(OnlineRequest, NoUsableHostMeansNoNetworkAndTheConnectionNotice) {
    // The server would give the right version, so a call that got through despite a bad host would
    // return true and be noticed.
    tls_->route(VERSION_PATH, [](const TestRequest&) { return http_reply(200, "[\"400\"]"); });
    const std::string port = std::to_string(tls_->port());
    // In order: no setting, a path after the port, a user name, a port out of range and a scheme.
    // Appending "0000" turns port 40000 into 400000000, far above 65535.
    for (const std::string& value : {std::string(), "127.0.0.1:" + port + "/x", "user@127.0.0.1:" + port,
                                     "127.0.0.1:" + port + "0000", "http://127.0.0.1:" + port}) {
        SCOPED_TRACE(value);
        // The empty string stands for a variable that is not set at all.
        if (value.empty()) unsetenv("QUORVETH_SERVICE_HOST");
        else setenv("QUORVETH_SERVICE_HOST", value.c_str(), 1);
        // A rejected value yields an empty host, which yields an empty URL, and get_version() then
        // reports the connection notice without sending anything.
        EXPECT_EQ(service_host(), "");
        EXPECT_EQ(service_url(VERSION_PATH), "");
        set_notice(UNTOUCHED, 0);
        EXPECT_FALSE(get_version());
        EXPECT_STREQ(notice.text, CONNECT_ERROR_NOTICE);
        EXPECT_EQ(notice.colour, 2);
    }
    EXPECT_TRUE(tls_->requests().empty());
    // A good host gives the https base, the only one the game builds.
    setenv("QUORVETH_SERVICE_HOST", ("localhost:" + port).c_str(), 1);
    EXPECT_EQ(service_url(VERSION_PATH), "https://localhost:" + port + VERSION_PATH);
    // The same route now succeeds, which shows that the refusals above came from the host setting
    // alone. The certificate has to cover "localhost" as well as 127.0.0.1.
    EXPECT_TRUE(get_version());
}

TEST_F(OnlineRequest, JsonStepConvertsStringsAndTables) {
    std::vector<std::string> list;
    // The input is UTF-8 and the resulting strings are CP932. The function returns 0 on success
    // and -1 for input it does not accept.
    EXPECT_EQ(json_string_list(u8str("[\"テスト\",\"ok\"]"), &list), 0);
    EXPECT_EQ(list, (std::vector<std::string>{"テスト", "ok"}));
    std::vector<std::vector<std::string>> table;
    EXPECT_EQ(json_string_table("[[\"1\",\"a\"],[\"2\"]]", &table), 0);
    // Rows may differ in length, here two strings and one.
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[1][0], "2");
    // One bad row rejects the whole table. The two rows from the call before are gone as well, so
    // after -1 a caller finds an empty table, not a partial one.
    EXPECT_EQ(json_string_table("[[\"1\"],\"2\"]", &table), -1);
    EXPECT_TRUE(table.empty());
    // A number is refused, not turned into text.
    EXPECT_EQ(json_string_table("[[1]]", &table), -1);
    // A CP932 body (what a convert-first client would parse) is not UTF-8.
    EXPECT_EQ(json_string_list("[\"テスト\"]", &list), -1);
}

// The option changes two things: the body of a status other than 200 is kept, and a body above the
// cap is cut instead of failing the call. A short body or a stall still fails with it.
TEST_F(OnlineRequest, AnyStatusOptionKeepsEveryBodyAndCutsItAtTheCap) {
    struct Case {
        const char* path;
        bool keep;
        HttpOutcome outcome;
        int status;
        std::string body;
    };
    const std::string long_utf8 = long_body();
    // A 500 is HttpOutcome::Ok at this level, since the transfer itself worked; without the option
    // its body is just dropped. Status 0 means that no status arrived. The cut "/long" body is
    // 4,095 letters plus the first of the three bytes of "あ".
    const Case cases[] = {
        {"/500", true, HttpOutcome::Ok, 500, "broken"},
        {"/500", false, HttpOutcome::Ok, 500, ""},
        {"/ok", true, HttpOutcome::Ok, 200, "hello"},
        // The cut falls inside a character: the caller converts what it keeps.
        {"/long", true, HttpOutcome::Ok, 200, long_utf8.substr(0, 4096)},
        {"/long", false, HttpOutcome::ReadFailed, 200, ""},
        {"/short", true, HttpOutcome::ReadFailed, 200, ""},
        {"/stall_head", true, HttpOutcome::SendFailed, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.keep ? " kept" : ""));
        HttpCall call;
        call.method = "POST";
        call.url = https(tls_->port(), c.path);
        call.http10 = true;
        // Smaller than the 6,110 bytes of "/long", the one path here that reaches the cap.
        call.max_bytes = 4096;
        call.keep_any_status = c.keep;
        HttpResult result;
        EXPECT_EQ(http_transfer(call, &result), c.outcome);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.body, c.body);
        // The error code is non-zero exactly when the transfer failed, so a 500 alone leaves it at
        // zero.
        EXPECT_EQ(result.error_code != 0, c.outcome != HttpOutcome::Ok);
    }
}

}  // namespace
