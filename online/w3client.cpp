/*
 * Carries one HTTP exchange at a time over http_transfer, split into steps: connect, add arguments
 * and cookies, request, read the reply. connect opens nothing; it checks and stores the target and
 * empties both lists, so arguments and cookies must be added after it. The request methods prepare
 * headers and body and meet in exchange, which holds the whole reply in `request` until read_reply
 * copies it out. The transport's code and text of a failure go to file-level variables shared by
 * all clients, and the log routines print them as a second line.
 */
#include "online/w3client.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "online/http_request.h"
#include "online/list_endpoints.h"

namespace {

// Flat estimates per part, used by multipart_length alone: two text parts count 16384 whatever
// their values hold.
constexpr size_t TEXT_ALLOWANCE = 8192;
constexpr size_t FILE_ALLOWANCE = 6144;

// What the transport said of the last failed exchange: the second log line.
int last_error_code = 0;
std::string last_error_text;

int default_port(int scheme) { return scheme == 0 ? 21 : scheme == 2 ? 443 : 80; }

const char* scheme_prefix(int scheme) {
    switch (scheme) {
    case 0: return "ftp://";
    case 1: return "http://";
    case 2: return "https://";
    default: return "";
    }
}

void log_last_error() {
    char line[1024];
    // The same code is printed in decimal and as unsigned hex, so -1 appears as [-1, 0xffffffff].
    // A text too long for the buffer is cut.
    std::snprintf(line, sizeof line, "[%d, 0x%08x] %s\n", last_error_code, static_cast<unsigned>(last_error_code),
                  last_error_text.c_str());
    print_stderr(line);
}

// Up to the largest replay's bytes of `file`; false when it does not open.
bool file_bytes(const std::string& file, std::string* bytes) {
    // The buffer takes its full size first and is then cut back to the count read, so a file that
    // does not open leaves it empty rather than full of zeros.
    bytes->assign(UPLOAD_FILE_CAP, '\0');
    const int n = read_file_bytes(file.c_str(), bytes->data(), bytes->size());
    bytes->resize(n < 0 ? 0 : static_cast<size_t>(n));
    return n >= 0;
}

}  // namespace

W3Client::~W3Client() {
    clear_args();
    clear_cookies();
}

bool W3Client::connect(const char* server_name, int port_number, const char* user_name, const char* pass, int scheme_code,
                       const char* agent_name) {
    const char* message = nullptr;
    const std::string host = server_name ? server_name : "";
    // Only http and https go over the transport; a host is needed to go anywhere.
    if (scheme_code != 1 && scheme_code != 2) message = "connect failed...";
    else if (host.empty() || host.size() > URL_PART_MAX) message = "connect failed...";
    else if (port_number < 0 || port_number > 65535) message = "connect failed...";
    if (message) {
        // A refused target also ends an earlier connection, though server, port and scheme keep
        // their former values. Zeroing the last error keeps the log from showing the code of an
        // older exchange.
        internet = connection = false;
        last_error_code = 0;
        last_error_text.clear();
        log_connect_error(host, message, port_number, scheme_code);
        return false;
    }
    internet = connection = true;
    server = host;
    // Port 0 passes the range check because it stands for the scheme's own port: 80 for scheme 1,
    // 443 for scheme 2.
    port = port_number != 0 ? port_number : default_port(scheme_code);
    scheme = scheme_code;
    // A null user or password leaves the stored one as it was.
    if (user_name) user = user_name;
    if (pass) password = pass;
    agent = agent_name ? agent_name : "";
    clear_cookies();
    clear_args();
    return true;
}

std::string W3Client::cookie_url(const char* request_path) const {
    std::string url = scheme == 1 ? "http://" : scheme == 2 ? "https://" : "";
    url += server;
    // The port is written only when it is not the scheme's own: scheme 2 with 443 adds nothing,
    // with 8443 it adds ":8443". exchange, in contrast, always writes it.
    const bool default_one = (scheme == 1 && port == 80) || (scheme == 2 && port == 443);
    if (!default_one) url += ":" + std::to_string(port);
    return url + request_path;
}

bool W3Client::exchange(const char* verb, const char* request_path, const char* referrer,
                        std::vector<std::string> headers, std::string body, bool has_body, const char* send_failure) {
    // Dropping the old reply first means that every false return leaves `request` empty, so a
    // stale reply cannot be read as the new one.
    request.reset();
    if (!connection) {
        failure = "handle not opened...";
        return false;
    }
    HttpCall call;
    call.method = verb;
    call.url = std::string(scheme_prefix(scheme)) + server + ":" + std::to_string(port) + request_path;
    call.agent = agent;
    call.http10 = true;
    call.connect_timeout_ms = CONNECT_TIMEOUT_MS;
    call.max_bytes = REPLY_READ_BYTES;
    call.keep_any_status = true;
    if (referrer) headers.push_back(std::string("Referer: ") + referrer);
    if (!cookies.empty()) {
        // No cookie engine: the cookies go with this request only.
        std::string line = "Cookie: ";
        for (size_t i = 0; i < cookies.size(); ++i) {
            if (i > 0) line += "; ";
            line += cookies[i]->name + "=" + cookies[i]->value;
        }
        headers.push_back(line);
    }
    call.headers = std::move(headers);
    call.body = std::move(body);
    call.has_body = has_body;
    auto result = std::make_unique<HttpResult>();
    const HttpOutcome outcome = http_transfer(call, result.get());
    if (outcome == HttpOutcome::InitFailed || outcome == HttpOutcome::OpenFailed ||
        outcome == HttpOutcome::SendFailed || outcome == HttpOutcome::FileFailed) {
        // Code and text are copied out because `result` is destroyed on return, while the logging
        // happens later in the caller.
        last_error_code = result->error_code;
        last_error_text = result->error_text;
        failure = outcome == HttpOutcome::SendFailed ? send_failure : "request failed...";
        return false;
    }
    // A reply that broke off is the read's failure, as the read would have met it.
    request = std::move(result);
    return true;
}

bool W3Client::request_multipart(const char* request_path, const char* referrer) {
    std::string body;
    build_multipart(&body);
    // The headers must be built before the body is moved into exchange, since Content-Length is
    // taken from its size.
    const std::vector<std::string> headers = {
        "Accept: */*",
        std::string("Content-Type: multipart/form-data; boundary=") + MULTIPART_BOUNDARY,
        "Content-Length: " + std::to_string(body.size()),
    };
    return exchange("POST", request_path, referrer, headers, std::move(body), true, "request failed");
}

bool W3Client::request_post(const char* request_path, const char* referrer) {
    // The extra byte is for the terminator that build_form writes; the resize drops it again. With
    // no arguments build_form returns 0 and the body is empty.
    std::string body(form_length() + 1, '\0');
    body.resize(build_form(body.data(), body.size()));
    const std::vector<std::string> headers = {"Accept: */*", "Content-Type: application/x-www-form-urlencoded"};
    return exchange("POST", request_path, referrer, headers, std::move(body), true, "request failed...");
}

bool W3Client::request_get(const char* request_path, const char* referrer) {
    return exchange("GET", request_path, referrer, {"Accept: */*"}, "", false, "request failed...");
}

void W3Client::add_arg(const char* name, const char* value, bool is_file, const char* file) {
    auto arg = std::make_unique<HttpArg>();
    arg->name = name;
    arg->value = value;
    arg->is_file = is_file;
    // Without a separate path, the value serves both as the file name sent and as the file to
    // open.
    arg->file = file ? file : value;
    args.push_back(std::move(arg));
}

void W3Client::clear_args() { args.clear(); }
void W3Client::clear_cookies() { cookies.clear(); }

void W3Client::add_cookie(const char* name, const char* value) {
    cookies.push_back(std::make_unique<HttpCookie>(HttpCookie{name, value}));
}

size_t W3Client::form_length() const {
    if (args.empty()) return 0;
    size_t n = 0;
    // The 2 covers "=" and "&", and the last argument has no "&", hence the minus one below. a=1
    // and b=22 count 4 + 5 - 1 = 8, the length of "a=1&b=22".
    for (const auto& a : args) n += percent_encode(a->name).size() + percent_encode(a->value).size() + 2;
    return n - 1;
}

size_t W3Client::build_form(char* buffer, size_t capacity) const {
    const size_t n = form_length();
    // The capacity must exceed the length by at least one byte for the terminator; otherwise
    // nothing is written.
    if (args.empty() || capacity <= n) return 0;
    std::string body;
    for (const auto& a : args) {
        if (!body.empty()) body += "&";
        body += percent_encode(a->name) + "=" + percent_encode(a->value);
    }
    // Copying n + 1 bytes relies on form_length matching this text exactly, so a change to the
    // encoding or the separators must be made in both methods.
    std::memcpy(buffer, body.c_str(), n + 1);
    return n;
}

size_t W3Client::multipart_length() const {
    size_t n = 0;
    std::string bytes;
    for (const auto& a : args) {
        // A file that does not open gives empty bytes and so counts its allowance alone.
        if (a->is_file) file_bytes(a->file, &bytes);
        n += a->is_file ? bytes.size() + FILE_ALLOWANCE : TEXT_ALLOWANCE;
    }
    return n;
}

// Appends to `dest` and returns the number of bytes added, not the total.
size_t W3Client::HttpArg::write_part(std::string& dest) const {
    const size_t start = dest.size();
    dest += "--";
    dest += MULTIPART_BOUNDARY;
    dest += "\r\nContent-Disposition: form-data; name=\"" + name + "\"";
    if (!is_file) {
        dest += "\r\n\r\n" + value + "\r\n";
        return dest.size() - start;
    }
    dest += "; filename=\"" + value + "\"\r\n\r\n";
    // A file that does not open leaves the part its header alone.
    std::string bytes;
    if (file_bytes(file, &bytes)) dest += bytes + "\r\n";
    return dest.size() - start;
}

size_t W3Client::build_multipart(std::string* body) const {
    // The body must come in empty; otherwise it is left alone and 0 is returned. With no arguments
    // the result is just the closing boundary.
    if (!body->empty()) return 0;
    // Each part ends in a line break, even one whose file did not open, so the next boundary
    // starts on a line of its own.
    for (const auto& a : args) a->write_part(*body);
    *body += "--";
    *body += MULTIPART_BOUNDARY;
    *body += "--\r\n";
    return body->size();
}

// Returns the number of bytes copied and adds no terminator, so the caller has to zero the buffer
// or use the count. On failure the buffer is untouched.
int W3Client::read_reply(char buffer[REPLY_READ_BYTES]) {
    const char* message = nullptr;
    if (!request) {
        message = "connection failed...";
    } else if (request->outcome != HttpOutcome::Ok) {
        last_error_code = request->error_code;
        last_error_text = request->error_text;
        message = "response failed...";
    }
    if (message) {
        // A return of 0 can also mean an empty reply; the released request is what tells
        // upload_replay that the read failed.
        request.reset();
        // The log uses the member `path`, which the request methods do not set; send_upload stores
        // it after a successful request for this purpose.
        log_request_error(server, path, port, scheme, message);
        return 0;
    }
    const size_t n = std::min(request->body.size(), REPLY_READ_BYTES);
    std::memcpy(buffer, request->body.data(), n);
    return static_cast<int>(n);
}

// Works from front to back, moving `start` past each part it has taken. An empty text gives scheme
// http, an empty host, port 80 and path "/", and returns true; it is connect that then refuses the
// empty host.
bool parse_url(const std::string& url, ParsedUrl* out) {
    *out = ParsedUrl{};
    size_t start = 0;
    const size_t colon = url.find(':');
    // A colon ends a scheme only when a slash follows it. In h:8080/a it belongs to the port, so
    // the scheme falls back to http, with host h, port 8080 and path /a.
    if (colon != std::string::npos && colon + 1 < url.size() && url[colon + 1] == '/') {
        out->scheme = url.substr(0, colon);
        start = colon + 3;
    } else {
        out->scheme = "http";
    }
    // The step of 3 can run past the end: "x:/" has 3 characters but gives start 4, and substr
    // would throw on that.
    if (start > url.size()) start = url.size();
    const size_t at = url.find('@', start);
    if (at != std::string::npos) {
        const std::string userinfo = url.substr(start, at - start);
        const size_t sep = userinfo.find(':');
        if (sep != std::string::npos) {
            out->user = userinfo.substr(0, sep);
            out->password = userinfo.substr(sep + 1);
        }
        start = at + 1;
    }
    const size_t slash = url.find('/', start);
    const std::string host_part = url.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const size_t port_colon = host_part.find(':');
    if (port_colon != std::string::npos) {
        out->host = host_part.substr(0, port_colon);
        out->port = text_to_int(host_part.substr(port_colon + 1));
    } else {
        out->host = host_part;
        out->port = out->scheme == "https" ? 443 : out->scheme == "ftp" ? 21 : 80;
    }
    out->path = slash == std::string::npos ? "/" : url.substr(slash);
    // Lengths are checked after the parts are filled, so connect_service can still pass the host
    // on to be logged when this returns false.
    for (const std::string* part : {&out->scheme, &out->user, &out->password, &out->host, &out->path}) {
        if (part->size() > URL_PART_MAX) return false;
    }
    return true;
}

// A scheme outside 0 to 2 is printed without a prefix. connect has cleared the last error by then,
// so the second line shows code 0 and no text.
void log_connect_error(const std::string& server, const char* message, int port, int scheme) {
    const std::string line = std::string("[ ") + scheme_prefix(scheme) + server + ":" + std::to_string(port) + " ] " +
                             message + "\n";
    print_stderr(line.c_str());
    log_last_error();
}

// The second line prints whatever error was stored last, so a caller with a new code and text must
// store them before calling, as read_reply does.
void log_request_error(const std::string& server, const std::string& path, int port, int scheme, const char* message) {
    const std::string line = std::string("[ ") + scheme_prefix(scheme) + server + ":" + std::to_string(port) + path +
                             " ] " + message + "\n";
    print_stderr(line.c_str());
    log_last_error();
}
