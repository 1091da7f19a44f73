// send_request and the common endpoint pattern. The transport itself is the
// platform's; this side splits the URL, picks the method's form and reports
// every outcome on the notice line.
#include "online/http_request.h"

#include <cstring>

#include "action/backdrop.h"
#include "platform/platform.h"

namespace {

// Tested with >=, so a part may have at most 4095 bytes.
constexpr size_t URL_PART_BYTES = 4096;   // host and path buffers of one call, terminator included
constexpr int NOTICE_RED = 2;

// Stops at the array's end when the text fills it without a terminator.
std::string field(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

// split_url appends to the scheme, so it needs a fresh object; after a false result the parts may
// be half filled.
struct SplitUrl {
    std::string scheme;   // lower case
    std::string host;     // with the port when the URL named one
    std::string path;     // "/" when the URL has none
};

// Scheme, host (with an optional port) and path; false when the URL does not split.
bool split_url(const std::string& url, SplitUrl* out) {
    const size_t sep = url.find("://");
    if (sep == std::string::npos || sep == 0) return false;
    for (size_t i = 0; i < sep; ++i) {
        const char c = url[i];
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (i > 0 && (c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9')));
        if (!ok) return false;
        out->scheme.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    const size_t host_start = sep + 3;
    size_t host_end = url.find_first_of("/?#", host_start);
    if (host_end == std::string::npos) host_end = url.size();
    out->host = url.substr(host_start, host_end - host_start);
    out->path = host_end < url.size() ? url.substr(host_end) : std::string("/");
    // A query or fragment can follow the host directly, and a request path has to begin with a
    // slash.
    if (out->path[0] != '/') out->path.insert(0, "/");
    if (out->host.empty() || out->host.size() >= URL_PART_BYTES || out->path.size() >= URL_PART_BYTES) return false;
    // Blanks and line breaks would cut the request line short, and an @ would mark user details,
    // which are not supported here.
    if (out->host.find_first_of(" \t\r\n@") != std::string::npos || out->path.find_first_of(" \t\r\n") != std::string::npos) {
        return false;
    }
    // An optional numeric port after the last colon outside an IPv6 bracket.
    const size_t bracket = out->host.rfind(']');
    const size_t colon = out->host.rfind(':');
    if (out->host[0] == '[' && bracket == std::string::npos) return false;
    // In "[::1]" the last colon lies before the bracket, so there is no port; in "[::1]:80" it
    // lies after it and the port is 80.
    if (colon != std::string::npos && (bracket == std::string::npos || colon > bracket)) {
        const std::string port = out->host.substr(colon + 1);
        // Five digits at most keep the value under 100000, so it cannot overflow before the range
        // test.
        if (port.empty() || port.size() > 5) return false;
        long value = 0;
        for (char c : port) {
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
        if (value < 1 || value > 65535 || colon == 0) return false;
    }
    return true;
}

// Returns false so that a caller can set the notice and leave in one statement.
bool fail(const char* notice) {
    set_notice(notice, NOTICE_RED);
    return false;
}

// Refuses a text that is too long instead of cutting it: a 16-byte field takes 15 characters. A
// cut URL or parameter would ask the service for something else.
bool copy_field(char* dst, size_t size, const char* text) {
    const size_t n = std::strlen(text);
    if (n >= size) return false;
    std::memcpy(dst, text, n + 1);
    return true;
}

}  // namespace

bool send_request(HttpRequest request, std::string& reply, std::string* utf8_body, size_t file_cap) {
    // Both outputs are emptied first, so no failure leaves an older reply in them. They also stay
    // empty when the body goes to a file.
    reply.clear();
    if (utf8_body) utf8_body->clear();
    const std::string url = field(request.url, sizeof request.url);
    if (url.empty()) return fail("URLが不正");
    SplitUrl parts;
    if (!split_url(url, &parts)) return fail("URL解析に失敗");
    if (parts.scheme != "http" && parts.scheme != "https") return fail("HTTPでもHTTPSでもない");

    const std::string method = field(request.method, sizeof request.method);
    const std::string params = field(request.params, sizeof request.params);
    HttpCall call;
    call.agent = field(request.agent, sizeof request.agent);
    call.connect_timeout_ms = CONNECT_TIMEOUT_MS;
    call.save_path = field(request.save_path, sizeof request.save_path);
    // The caller's cap applies to files only; text replies have their own fixed limit.
    call.max_bytes = call.save_path.empty() ? TEXT_REPLY_CAP : file_cap;
    std::string path = parts.path;
    // GET carries the parameters in the URL, POST as a form body. Any other method fails before
    // the network is touched.
    if (method == "GET") {
        call.method = "GET";
        if (!params.empty()) path += "?" + params;
    } else if (method == "POST") {
        call.method = "POST";
        call.headers.push_back("Content-Type: application/x-www-form-urlencoded");
        call.has_body = !params.empty();
        call.body = params;
    } else {
        return fail("HTTP接続に失敗");
    }
    call.url = parts.scheme + "://" + parts.host + path;

    HttpResult result;
    switch (http_transfer(call, &result)) {
    case HttpOutcome::Ok: break;
    case HttpOutcome::InitFailed: return fail("インターネット接続の初期化に失敗");
    case HttpOutcome::OpenFailed: return fail("HTTP接続に失敗");
    case HttpOutcome::SendFailed: return fail("HTTP要求送信に失敗");
    case HttpOutcome::StatusFailed: return fail("ステータスコードの取得に失敗");
    case HttpOutcome::ReadFailed:
    case HttpOutcome::FileFailed: return fail("HTTPファイル読み込みに失敗");
    }
    // Any other status fails, even a different success code.
    if (result.status != 200) return fail("ステータスコードがOKでない");
    if (call.save_path.empty()) {
        // The conversion must come first, since the move below takes the body out of `result`.
        reply = utf8_to_cp932(result.body);
        if (utf8_body) *utf8_body = std::move(result.body);
    }
    return true;
}

std::string service_url(const char* path) {
    const std::string host = service_host();
    // An empty host gives an empty URL. build_request still accepts it, and send_request then
    // fails on it.
    if (host.empty()) return {};
    return "https://" + host + path;
}

std::string percent_encode(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // The unsigned type matters: a byte of 0x83 gives the indices 8 and 3, where a signed char
    // would shift to a negative one. Text is encoded byte by byte, so a space becomes %20.
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

// All or nothing: the copies stop at the first text that does not fit, and the request is then
// cleared so no half-built one can be sent.
bool build_request(HttpRequest* r, const char* path, const char* method, const std::string& params,
                   const char* save_path) {
    clear_http_request(*r);
    const std::string url = service_url(path);
    if (copy_field(r->agent, sizeof r->agent, "HttpRequest") && copy_field(r->url, sizeof r->url, url.c_str()) &&
        copy_field(r->method, sizeof r->method, method) && copy_field(r->params, sizeof r->params, params.c_str()) &&
        copy_field(r->save_path, sizeof r->save_path, save_path)) {
        return true;
    }
    clear_http_request(*r);
    return false;
}

namespace {

// The request, the connection notice, the locale, then `parse` on the body as it
// came: the strict parser reads UTF-8, and the strings become CP932 after it.
template <class Parse>
int call_json(const HttpRequest& request, const char* parse_notice, Parse parse) {
    std::string reply;
    // Parsing the CP932 reply instead would go wrong, as the second byte of a CP932 character can
    // be 0x5C, the backslash that JSON reads as an escape.
    std::string utf8;
    if (!send_request(request, reply, &utf8)) {
        // Follows the more exact notice send_request has just set, so each transport failure ends
        // in the same message.
        set_notice(CONNECT_ERROR_NOTICE, NOTICE_RED);
        return ENDPOINT_CONNECT_FAILED;
    }
    set_japanese_locale();
    if (parse(utf8) != 0) {
        set_notice(parse_notice, NOTICE_RED);
        return ENDPOINT_PARSE_FAILED;
    }
    return ENDPOINT_OK;
}

}  // namespace

int call_json_strings(const HttpRequest& request, const char* parse_notice, std::vector<std::string>* out) {
    // Emptied here because a failed connection returns before the parser touches the list.
    out->clear();
    return call_json(request, parse_notice, [out](const std::string& utf8) { return json_string_list(utf8, out); });
}

// Same course and same results as the string list, but the parser fills rows of strings.
int call_json_table(const HttpRequest& request, const char* parse_notice,
                    std::vector<std::vector<std::string>>* out) {
    out->clear();
    return call_json(request, parse_notice, [out](const std::string& utf8) { return json_string_table(utf8, out); });
}
