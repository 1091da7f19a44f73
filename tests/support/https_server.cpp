/*
 * Runs a small HTTP or HTTPS server on loopback, with helpers that build replies, decode form text
 * and make certificates. The constructor opens the listening socket and then starts one listener
 * thread, which gives each accepted connection its own worker thread. A worker reads one request,
 * records it, looks up the handler for its path and sends the reply. Routes and recorded requests
 * are shared between the test and the workers under one mutex. Shutdown runs the other way: the
 * stop flag, the workers, the listener, and only then the socket and TLS context they use.
 */
#include "tests/support/https_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// <chrono> does not build with the CP932 execution character set.
long long now_ms_steady() {
    timespec ts{};
    // The monotonic clock keeps deadlines right when the wall clock is changed during a run.
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Returns a listening descriptor, or -1 with *port left as it was.
int listen_loopback(int* port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, so servers running side by side do not clash.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    // The order matters: bind fixes the port, listen opens it, and getsockname then overwrites
    // addr with the port the kernel chose.
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 16) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        close(fd);
        return -1;
    }
    *port = ntohs(addr.sin_port);
    return fd;
}

// Gives serve one way to read and write, over TLS when ssl is set and over the bare socket
// otherwise. It owns neither handle: serve frees ssl and the worker closes fd.
struct Connection {
    int fd = -1;
    SSL* ssl = nullptr;
    int read(char* buf, int n) {
        if (ssl) return SSL_read(ssl, buf, n);
        return static_cast<int>(recv(fd, buf, static_cast<size_t>(n), 0));
    }
    // One write may take only part of the data, so this loops until all of it is gone. The cap
    // keeps each length within int: 40000 bytes go as 16384, 16384 and 7232 when every chunk is
    // taken whole. An empty string succeeds without a write.
    bool write_all(const std::string& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            const int chunk = static_cast<int>(std::min<size_t>(bytes.size() - done, 16384));
            const int n = ssl ? SSL_write(ssl, bytes.data() + done, chunk)
                              : static_cast<int>(send(fd, bytes.data() + done, static_cast<size_t>(chunk), MSG_NOSIGNAL));
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }
};

std::string lower(std::string s) {
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The command goes through the shell, so callers quote their own paths. Only exit status 0 counts
// as success.
bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

}  // namespace

std::string TestRequest::header(const std::string& name) const {
    // The colon is part of the match, so asking for "Content" does not find "Content-Length: 5".
    const std::string want = lower(name) + ":";
    size_t pos = 0;
    while (pos < headers.size()) {
        size_t end = headers.find("\r\n", pos);
        if (end == std::string::npos) end = headers.size();
        const std::string line = headers.substr(pos, end - pos);
        if (lower(line).rfind(want, 0) == 0) {
            size_t v = want.size();
            while (v < line.size() && line[v] == ' ') ++v;
            return line.substr(v);
        }
        // Steps over CR LF. After a last line without one, pos lands past the end and the loop
        // stops.
        pos = end + 2;
    }
    return {};
}

// Each line in extra_headers must end in CR LF itself, because the blank line that closes the
// headers follows directly. "Connection: close" matches serve, which answers one request per
// connection.
TestReply http_reply(int status, const std::string& body, const std::string& extra_headers) {
    TestReply r;
    r.bytes = "HTTP/1.1 " + std::to_string(status) + " Test\r\nContent-Length: " + std::to_string(body.size()) +
              "\r\nConnection: close\r\n" + extra_headers + "\r\n" + body;
    return r;
}

// In "a%20b" the '%' at index 1 takes "20", pushes byte 32 and skips to 'b'. A '%' with fewer than
// two characters after it is copied as it is.
std::string form_decode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out.push_back(' ');
        } else if (text[i] == '%' && i + 2 < text.size()) {
            out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

bool TestCertificates::make(const std::string& folder) {
    dir = folder;
    std::filesystem::create_directories(dir);
    ca = dir + "/ca.pem";
    cert = dir + "/leaf.pem";
    key = dir + "/leaf.key";
    rogue_cert = dir + "/rogue.pem";
    rogue_key = dir + "/rogue.key";
    // With -nodes the keys are written unencrypted, so neither the tool nor the server's key
    // loading asks for a passphrase.
    const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    {
        // The inner scope closes the file, so its text is on disk before openssl reads it.
        std::ofstream ext(dir + "/leaf.ext");
        ext << "subjectAltName=DNS:localhost,IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
               "keyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth\n";
    }
    const std::string d = "'" + dir + "'";
    // The steps build on each other: the authority and the leaf's signing request must exist
    // before the leaf can be signed, and the first failure skips the rest. The rogue certificate
    // carries the same names as the leaf, so a client that rejects it does so for its issuer and
    // not for a wrong host.
    return run("openssl req -x509" + ec + " -keyout " + d + "/ca.key -out " + d +
               "/ca.pem -days 2 -subj '/CN=Quorveth test authority'"
               " -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign") &&
           run("openssl req" + ec + " -keyout " + d + "/leaf.key -out " + d + "/leaf.csr -subj /CN=localhost") &&
           run("openssl x509 -req -in " + d + "/leaf.csr -CA " + d + "/ca.pem -CAkey " + d +
               "/ca.key -CAcreateserial -out " + d + "/leaf.pem -days 2 -extfile " + d + "/leaf.ext") &&
           run("openssl req -x509" + ec + " -keyout " + d + "/rogue.key -out " + d +
               "/rogue.pem -days 2 -subj /CN=localhost -addext subjectAltName=DNS:localhost,IP:127.0.0.1");
}

// A failure on the way leaves port_ at 0 and starts no thread, which up() reports as false.
TestServer::TestServer(const std::string& cert, const std::string& key, int lifetime_ms)
    : cert_(cert), key_(key), lifetime_ms_(lifetime_ms) {
    // SSL_write has no counterpart to MSG_NOSIGNAL, so without this a client that hangs up could
    // end the whole process.
    std::signal(SIGPIPE, SIG_IGN);
    if (!cert_.empty()) {
        SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
        if (!ctx || SSL_CTX_use_certificate_file(ctx, cert_.c_str(), SSL_FILETYPE_PEM) != 1 ||
            SSL_CTX_use_PrivateKey_file(ctx, key_.c_str(), SSL_FILETYPE_PEM) != 1) {
            SSL_CTX_free(ctx);
            return;
        }
        ctx_ = ctx;
    }
    // Listening starts before the thread does, so port() is valid once the constructor returns and
    // early clients wait in the backlog.
    listen_fd_ = listen_loopback(&port_);
    if (listen_fd_ < 0) {
        port_ = 0;
        return;
    }
    thread_ = std::thread([this] { run(); });
}

TestServer::~TestServer() {
    // Set before the join, which would otherwise last until the lifetime runs out. The listener
    // joins its workers before it ends, so nothing uses the socket or context released below.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listen_fd_ >= 0) close(listen_fd_);
    SSL_CTX_free(static_cast<SSL_CTX*>(ctx_));
}

void TestServer::route(const std::string& path, Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[path] = std::move(handler);
}

std::vector<TestRequest> TestServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Hands out a copy made under the lock, so a test can walk it while workers append.
    return requests_;
}

void TestServer::clear_requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.clear();
}

void TestServer::run() {
    const long long end = now_ms_steady() + lifetime_ms_;
    while (!stop_ && now_ms_steady() < end) {
        pollfd p{listen_fd_, POLLIN, 0};
        // The 50 ms limit bounds how long a stop or the end of the lifetime goes unnoticed.
        if (poll(&p, 1, 50) <= 0) continue;
        const int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        // Three seconds per read or write keep a silent client from blocking its worker, and with
        // it the destructor, without end.
        timeval tv{3, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
        // A connection each, so that a stalled reply never holds up the next request.
        workers_.emplace_back([this, fd] {
            // serve leaves the descriptor open on every return, so it is closed once, here.
            serve(fd);
            close(fd);
        });
    }
    for (std::thread& w : workers_) w.join();
}

void TestServer::serve(int fd) {
    Connection c;
    c.fd = fd;
    if (ctx_) {
        c.ssl = SSL_new(static_cast<SSL_CTX*>(ctx_));
        SSL_set_fd(c.ssl, fd);
        if (SSL_accept(c.ssl) != 1) {   // e.g. a client that refused the certificate
            SSL_free(c.ssl);
            ERR_clear_error();
            return;
        }
    }
    std::string in;
    char buf[4096];
    size_t head_end = std::string::npos;
    // Without a blank line by 64 KiB, a timeout or the end of input, the request is neither
    // recorded nor answered.
    while ((head_end = in.find("\r\n\r\n")) == std::string::npos && in.size() < 65536) {
        const int n = c.read(buf, sizeof buf);
        if (n <= 0) break;
        in.append(buf, static_cast<size_t>(n));
    }
    if (head_end != std::string::npos) {
        TestRequest req;
        const size_t line_end = in.find("\r\n");
        const std::string line = in.substr(0, line_end);
        // Splitting at the first and last space turns "GET /a?b=1 HTTP/1.1" into method, target
        // and version. With fewer than two spaces all three stay empty.
        const size_t a = line.find(' ');
        const size_t b = line.rfind(' ');
        if (a != std::string::npos && b > a) {
            req.method = line.substr(0, a);
            req.target = line.substr(a + 1, b - a - 1);
            req.version = line.substr(b + 1);
        }
        // The extra 2 keeps the CR LF of the last header line. Without headers line_end equals
        // head_end and the block is empty.
        req.headers = in.substr(line_end + 2, head_end + 2 - (line_end + 2));
        const size_t q = req.target.find('?');
        req.has_query = q != std::string::npos;
        req.path = req.target.substr(0, q);
        if (req.has_query) req.query = req.target.substr(q + 1);
        const std::string length = req.header("Content-Length");
        const size_t want = length.empty() ? 0 : static_cast<size_t>(std::stoul(length));
        // Part of the body may have arrived with the headers, so only the rest is read. A declared
        // length of 1 MiB or more gets no further reads.
        req.body = in.substr(head_end + 4);
        while (req.body.size() < want && want < (1u << 20)) {
            const int n = c.read(buf, sizeof buf);
            if (n <= 0) break;
            req.body.append(buf, static_cast<size_t>(n));
        }
        Handler handler;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Recorded before the reply goes out, so a client that has its answer can count on
            // requests() listing the call.
            requests_.push_back(req);
            const auto it = routes_.find(req.path);
            if (it != routes_.end()) handler = it->second;
        }
        // The handler runs on a copy outside the lock, so it may be slow or call route and
        // requests itself without a deadlock.
        const TestReply reply = handler ? handler(req) : http_reply(404, "not here");
        if (c.write_all(reply.bytes) && reply.stall_ms > 0) {
            // Held open until the client gives up (it closes, so the socket reads) or the stall ends.
            const long long until = now_ms_steady() + reply.stall_ms;
            while (!stop_ && now_ms_steady() < until) {
                pollfd p{fd, POLLIN, 0};
                if (poll(&p, 1, 50) > 0) break;
            }
        }
    }
    if (c.ssl) {
        SSL_shutdown(c.ssl);
        SSL_free(c.ssl);
        ERR_clear_error();
    }
}

int unused_loopback_port() {
    int port = 0;
    const int fd = listen_loopback(&port);
    if (fd < 0) return 1;
    close(fd);   // nothing listens there any more
    return port;
}
