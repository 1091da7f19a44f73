/*
 * Splits multipart and form bodies for checking, keeps one credential in memory, and implements
 * the fixture around two local TLS servers. The suite makes its certificates once and starts both
 * servers, which its tests then share. Before each test the environment, account, notice, overlay
 * and request lists are reset; routes stay until they are replaced. After each test the captured
 * error output, the overlay and the notice are searched for the password.
 */
#include "tests/support/online_service.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

#include "action/backdrop.h"
#include "action/records.h"
#include "platform/platform.h"
#include "shell/progress.h"

TestCertificates* OnlineService::certs_ = nullptr;
TestServer* OnlineService::service_ = nullptr;
TestServer* OnlineService::rogue_ = nullptr;
bool OnlineService::ok_ = false;

// At the top of each round pos stands on a delimiter. Success needs the closing "--" and CR LF to
// end the body exactly; on false, parts may already hold the parts split so far.
bool split_multipart(const std::string& body, std::vector<MultipartPart>* parts) {
    parts->clear();
    const std::string delimiter = "----MULTI-PARTS-FORM-DATA-BOUNDARY";
    size_t pos = 0;
    while (true) {
        if (body.compare(pos, delimiter.size(), delimiter) != 0) return false;
        pos += delimiter.size();
        if (body.compare(pos, 4, "--\r\n") == 0) return pos + 4 == body.size();
        if (body.compare(pos, 2, "\r\n") != 0) return false;
        pos += 2;
        const size_t head_end = body.find("\r\n\r\n", pos);
        if (head_end == std::string::npos) return false;
        const std::string head = body.substr(pos, head_end - pos);
        MultipartPart part;
        const std::string name_key = "name=\"";
        const size_t n = head.find(name_key);
        if (n == std::string::npos) return false;
        part.name = head.substr(n + name_key.size(), head.find('"', n + name_key.size()) - n - name_key.size());
        const std::string file_key = "filename=\"";
        const size_t f = head.find(file_key);
        if (f != std::string::npos) {
            // Tells an empty filename="" apart from a part that has no filename at all.
            part.has_filename = true;
            part.filename = head.substr(f + file_key.size(), head.find('"', f + file_key.size()) - f - file_key.size());
        }
        pos = head_end + 4;
        // The data runs to CR LF before the next delimiter; a header-only part has none.
        const size_t next = body.find(delimiter, pos);
        if (next == std::string::npos) return false;
        part.data = body.substr(pos, next - pos);
        // Removes one CR LF only, the one that belongs to the delimiter, so data that itself ends
        // in CR LF keeps its own.
        if (part.data.size() >= 2 && part.data.compare(part.data.size() - 2, 2, "\r\n") == 0) {
            part.data.resize(part.data.size() - 2);
        }
        parts->push_back(part);
        pos = next;
    }
}

// "a=1&b=x+y&c" gives a="1", b="x y" and an empty c. A repeated name keeps its last value in the
// map but appears in order each time. An empty body gives no fields, while a trailing '&' adds one
// with an empty name.
std::map<std::string, std::string> form_fields(const std::string& body, std::vector<std::string>* order) {
    std::map<std::string, std::string> fields;
    size_t pos = 0;
    while (pos <= body.size() && !body.empty()) {
        size_t amp = body.find('&', pos);
        if (amp == std::string::npos) amp = body.size();
        const std::string pair = body.substr(pos, amp - pos);
        const size_t eq = pair.find('=');
        // Split at '=' before decoding, so an encoded %26 or %3D inside a value cannot break the
        // pair apart.
        const std::string name = form_decode(pair.substr(0, eq));
        fields[name] = eq == std::string::npos ? "" : form_decode(pair.substr(eq + 1));
        if (order) order->push_back(name);
        pos = amp + 1;
    }
    return fields;
}

// Both callbacks ignore their first argument, so every save replaces this one entry. An empty
// string means nothing is stored.
std::string stored_secret;
namespace {
int store_secret(const char*, const char* secret, size_t n) {
    // Stops at the first NUL or after n bytes, so the secret need not be terminated.
    stored_secret.assign(secret, strnlen(secret, n));
    return 0;
}
int load_secret(const char*, char* out, size_t n) {
    std::memset(out, 0, n);
    if (stored_secret.empty()) return -1;
    // At most n - 1 bytes are copied over the zeroed buffer, which keeps a terminator: with n = 8
    // a ten-character secret comes back as its first 7. n must be at least 1.
    std::memcpy(out, stored_secret.data(), std::min(n - 1, stored_secret.size()));
    return 0;
}
}  // namespace
const CredentialBackend TEST_STORE = {store_secret, load_secret};

void OnlineService::SetUpTestSuite() {
    certs_ = new TestCertificates;
    // The process id in the folder name keeps test processes that run at the same time out of each
    // other's files.
    ok_ = certs_->make(std::string(QV_BINARY_DIR) + "/online_service_" + std::to_string(getpid()));
    if (!ok_) return;
    service_ = new TestServer(certs_->cert, certs_->key);
    rogue_ = new TestServer(certs_->rogue_cert, certs_->rogue_key);
}

void OnlineService::TearDownTestSuite() {
    // Deleting a server joins its threads, so both are at rest before the certificate folder goes.
    // The folder's path lives in certs_, which is therefore deleted last.
    delete service_;
    delete rogue_;
    service_ = rogue_ = nullptr;
    std::error_code ec;
    if (certs_) std::filesystem::remove_all(certs_->dir, ec);
    delete certs_;
    certs_ = nullptr;
}

void OnlineService::SetUp() {
    ASSERT_TRUE(ok_) << "the openssl tool made no certificates (scripts/setup installs it)";
    ASSERT_TRUE(service_->up() && rogue_->up()) << "no loopback listener";
    PlatformOptions options;
    options.headless = true;   // the upload's pause does not really sleep
    options.root = root_.path;
    platform_set_options(options);
    setenv("QUORVETH_CA_FILE", certs_->ca.c_str(), 1);
    // Shorter than the 4000 ms of stalled(), so a client that keeps to this limit gives up before
    // the reply's hold ends.
    setenv("QUORVETH_HTTP_TIMEOUT_MS", "1500", 1);
    aim(SERVICE);
    // The servers outlive each test, so requests from the one before must be dropped.
    service_->clear_requests();
    rogue_->clear_requests();
    // Clearing the whole fields first leaves no tail of a longer earlier value behind the copied
    // strings.
    std::memset(progress.online_id, 0, sizeof progress.online_id);
    std::memset(progress.online_pass, 0, sizeof progress.online_pass);
    std::strcpy(progress.online_id, TEST_ID);
    std::strcpy(progress.online_pass, TEST_PASS);
    // A known marker lets a test see whether the call under test changed the notice at all.
    set_notice(UNTOUCHED, 0);
    clear_debug_overlay();
    ::testing::internal::CaptureStderr();
}

void OnlineService::TearDown() {
    // Ends the capture begun in SetUp and must come first, so that the failure messages below
    // reach the real error output.
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find(TEST_PASS), std::string::npos) << "the password reached standard error";
    for (const TestRequest& r : service_->requests()) {
        // An empty body would be found in any text, and a very short one could turn up by chance.
        if (r.body.size() >= 8) {
            EXPECT_EQ(err.find(r.body), std::string::npos) << "a request body was logged";
        }
    }
    for (int i = 0; i < debug_overlay_line_count(); ++i) {
        EXPECT_EQ(std::strstr(debug_overlay_line(i), TEST_PASS), nullptr) << "the password is on screen";
    }
    EXPECT_EQ(std::strstr(notice.text, TEST_PASS), nullptr);
    unsetenv("QUORVETH_CA_FILE");
    unsetenv("QUORVETH_HTTP_TIMEOUT_MS");
    unsetenv("QUORVETH_SERVICE_HOST");
}

void OnlineService::serve(const std::string& path, const TestReply& reply) {
    // The handler holds its own copy of the reply, so the caller's may be a temporary.
    service_->route(path, [reply](const TestRequest&) { return reply; });
}

void OnlineService::aim(Aim where) {
    int port = 0;
    switch (where) {
    case SERVICE: port = service_->port(); break;
    case ROGUE: port = rogue_->port(); break;
    case REFUSED: port = unused_loopback_port(); break;
    // Returns at once, since the setenv below would put the variable back.
    case NO_HOST: unsetenv("QUORVETH_SERVICE_HOST"); return;
    }
    setenv("QUORVETH_SERVICE_HOST", ("127.0.0.1:" + std::to_string(port)).c_str(), 1);
}

std::vector<TestRequest> OnlineService::requests_to(const std::string& path) {
    std::vector<TestRequest> out;
    for (const TestRequest& r : service_->requests()) {
        // The path is compared without its query, so a request for "/a?x=1" is found under "/a".
        // The order of recording is kept.
        if (r.path == path) out.push_back(r);
    }
    return out;
}

std::string OnlineService::u8(const char* cp932) { return cp932_to_utf8(cp932); }
