// A loopback stand-in for the online service, shared by the endpoint, upload and
// event tests: an HTTPS listener with the test authority (trusted only through
// the CA-file setting), a rogue listener nobody trusts, the host setting aimed at
// either, a refused port or nothing, and a test account. Each test checks at its
// end that neither the password nor a request body reached a log.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/support/https_server.h"
#include "tests/support/test_support.h"

struct MultipartPart {
    std::string name;
    std::string filename;
    bool has_filename = false;
    std::string data;
};
// The parts of a body with the upload's boundary; false when it does not split cleanly.
bool split_multipart(const std::string& body, std::vector<MultipartPart>* parts);
// name -> decoded value of an x-www-form-urlencoded body, and the names in order.
std::map<std::string, std::string> form_fields(const std::string& body, std::vector<std::string>* order = nullptr);

// A credential back end in memory with one entry, for tests that save an account.
extern std::string stored_secret;
extern const CredentialBackend TEST_STORE;

class OnlineService : public ::testing::Test {
public:
    enum Aim { SERVICE, ROGUE, REFUSED, NO_HOST };

protected:
    static constexpr const char* TEST_ID = "pilot01";
    static constexpr const char* TEST_PASS = "Zq7-secret";
    static constexpr const char* UNTOUCHED = "-";   // the notice before each call

    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The reply the service gives on `path` until the next serve of it.
    static void serve(const std::string& path, const TestReply& reply);
    static void serve_json(const std::string& path, const std::string& utf8_json) {
        serve(path, http_reply(200, utf8_json));
    }
    static TestReply stalled() { return TestReply{"", 4000}; }
    void aim(Aim where);
    static std::vector<TestRequest> requests_to(const std::string& path);
    static std::string u8(const char* cp932);

    static TestCertificates* certs_;
    static TestServer* service_;
    static TestServer* rogue_;
    static bool ok_;
    TempRoot root_;
};
