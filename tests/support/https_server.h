// A loopback HTTP(S) server for the online tests. It listens on 127.0.0.1 only,
// serves the replies the test routes by path, and stops when the object goes or,
// at the latest, after its lifetime. Certificates are made at test time with the
// openssl tool; the client is meant to trust them only through the CA-file setting.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct TestRequest {
    std::string method;
    std::string version;   // "HTTP/1.0" or "HTTP/1.1"
    std::string target;    // path with its query
    std::string path;      // without the query
    std::string query;     // after '?', empty without one
    bool has_query = false;
    std::string headers;   // the raw header block
    std::string body;
    std::string header(const std::string& name) const;   // value of the first such line, "" without
};

struct TestReply {
    std::string bytes;    // sent as they are
    int stall_ms = 0;     // then held open this long, or until the client goes
};

// Status line, Content-Length and the body.
TestReply http_reply(int status, const std::string& body, const std::string& extra_headers = "");
// x-www-form-urlencoded value decoding ("%20" and "+").
std::string form_decode(const std::string& text);

struct TestCertificates {
    std::string dir;
    std::string ca;                  // the test authority, for the CA-file setting
    std::string cert, key;           // leaf for localhost and 127.0.0.1, signed by `ca`
    std::string rogue_cert, rogue_key;   // self-signed, trusted by nobody
    bool make(const std::string& folder);   // false when the openssl tool failed
};

class TestServer {
public:
    using Handler = std::function<TestReply(const TestRequest&)>;
    // With a certificate and key: HTTPS; without: plain HTTP.
    TestServer(const std::string& cert = "", const std::string& key = "", int lifetime_ms = 120000);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    int port() const { return port_; }
    bool up() const { return port_ > 0; }
    void route(const std::string& path, Handler handler);   // unknown paths get 404
    std::vector<TestRequest> requests() const;
    void clear_requests();

private:
    void run();
    void serve(int fd);

    std::string cert_, key_;
    void* ctx_ = nullptr;   // SSL_CTX
    int listen_fd_ = -1;
    int port_ = 0;
    int lifetime_ms_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::map<std::string, Handler> routes_;
    std::vector<TestRequest> requests_;
    std::thread thread_;
    std::vector<std::thread> workers_;   // joined when the listener stops
};

// A loopback port with nothing listening on it.
int unused_loopback_port();
