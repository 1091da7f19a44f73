// The online transport over libcurl and the JSON step of the replies.
#include <curl/curl.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/internal.h"
#include "platform/platform.h"

namespace {

// Sends one HTTP request per call through libcurl and turns JSON array replies into CP932 string
// lists or tables. http_transfer owns the exchange: setup fills the easy handle, on_header and
// on_body run inside curl_easy_perform and record their findings in a shared Transfer, and
// outcome_of then reads curl's code in the light of those flags. The callbacks end some exchanges
// on purpose, so a curl write error can still be a good outcome. A reply goes either to memory or
// to a file at save_path. The JSON functions share no state with the transfer and take the reply
// text as an argument.
constexpr int DEFAULT_TOTAL_TIMEOUT_MS = 30000;
// The system store stays in force beside the CA-file setting.
constexpr const char* SYSTEM_CA_DIR = "/etc/ssl/certs";

// call_once makes concurrent first transfers wait until the global setup has finished; it has to
// precede the creation of the easy handle.
void global_init_once() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The five-digit cap keeps atoi far from overflow, 99999 being the largest value it can see. The
// range check then refuses "0" and "70000", while "00080" passes as 80.
bool valid_port(const std::string& digits) {
    if (digits.empty() || digits.size() > 5) return false;
    for (char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    const int port = std::atoi(digits.c_str());
    return port >= 1 && port <= 65535;
}

// A host name, a dotted address or a bracketed IPv6 address, then an optional port.
bool valid_host_setting(const std::string& text) {
    if (text.empty() || text.size() > 260) return false;
    size_t end = 0;
    if (text[0] == '[') {
        // For "[::1]:8080" the bracket is found at 4, and stepping past it leaves end at 5, on the
        // colon before the port. A position below 2 means empty brackets.
        end = text.find(']');
        if (end == std::string::npos || end < 2) return false;
        for (size_t i = 1; i < end; ++i) {
            const char c = text[i];
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
        }
        ++end;
    } else {
        // Stops at the first colon, so "host:80" leaves end at 4. An IPv6 address without
        // brackets, such as "::1", stops at 0 and is refused below.
        while (end < text.size() && text[end] != ':') {
            const char c = text[end];
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') return false;
            ++end;
        }
        if (end == 0 || text[0] == '.' || text[0] == '-' || text[end - 1] == '-') return false;
        if (text.find("..") != std::string::npos) return false;
    }
    if (end == text.size()) return true;
    // After a bracketed address anything but a colon is refused here, and "host:" fails because
    // valid_port rejects an empty string.
    return text[end] == ':' && valid_port(text.substr(end + 1));
}

// The environment's no-proxy list with loopback always added.
std::string no_proxy_list() {
    std::string list = "localhost,127.0.0.1,::1";
    // The first non-empty variable wins, lower case before upper case; the two lists are never
    // merged.
    for (const char* name : {"no_proxy", "NO_PROXY"}) {
        if (const char* v = getenv(name); v && *v) {
            list += ",";
            list += v;
            break;
        }
    }
    return list;
}

// The state of one exchange, on the stack of http_transfer. The pointers are borrowed and must
// stay valid until curl_easy_perform has returned.
struct Transfer {
    CURL* curl = nullptr;
    const HttpCall* call = nullptr;
    HttpResult* result = nullptr;
    bool headers_done = false;   // the final header block ended
    bool status_seen = false;
    int file = -1;               // the exclusive file of a file reply
    bool file_failed = false;
    bool write_failed = false;   // cap passed or the file refused bytes
    bool cut = false;            // keep_any_status: the body reached its cap and was cut there
    size_t bytes = 0;
};

// curl hands over one complete header line per call, without a terminating zero, so every look at
// data is bounded by n. Returning anything but n aborts the transfer.
size_t on_header(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (n >= 5 && std::memcmp(data, "HTTP/", 5) == 0) {
        // A new status line (also after an interim 1xx block).
        long code = 0;
        curl_easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &code);
        t->status_seen = true;
        t->headers_done = false;
        // In "HTTP/1.1 200 OK" the first space is at 8 and the three characters after it give 2,
        // 20, 200. A missing or non-digit character leaves the status at 0, which outcome_of
        // reports as StatusFailed.
        const char* sp = static_cast<const char*>(std::memchr(data, ' ', n));
        if (sp && sp + 4 <= data + n) {
            int status = 0;
            for (int i = 1; i <= 3; ++i) {
                if (!std::isdigit(static_cast<unsigned char>(sp[i]))) {
                    status = 0;
                    break;
                }
                status = status * 10 + (sp[i] - '0');
            }
            t->result->status = status;
        }
        return n;
    }
    // The blank line closes a header block. The file is made here, not at the first body bytes, so
    // a 200 with an empty body still leaves a file.
    if ((n == 2 && data[0] == '\r' && data[1] == '\n') || (n == 1 && data[0] == '\n')) {
        const int status = t->result->status;
        if (status >= 100 && status < 200) return n;   // interim block
        t->headers_done = true;
        if (status == 200 && !t->call->save_path.empty()) {
            t->file = create_file_exclusive(t->call->save_path.c_str());
            if (t->file < 0) {
                t->file_failed = true;
                return 0;   // aborts: nothing of ours to delete
            }
        }
    }
    return n;
}

size_t on_body(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->call->keep_any_status && t->call->save_path.empty()) {
        // bytes never passes max_bytes on this path, so the subtraction cannot wrap. With a cap of
        // 100 and 90 bytes held, a chunk of 20 adds 10 and sets cut; a body of exactly 100 is not
        // marked as cut.
        const size_t take = std::min(n, t->call->max_bytes - t->bytes);
        t->result->body.append(data, take);
        t->bytes += take;
        if (take == n) return n;
        t->cut = true;
        return CURL_WRITEFUNC_ERROR;
    }
    // Only a 200 body is read; anything else ends the exchange with its status.
    if (t->result->status != 200) return CURL_WRITEFUNC_ERROR;
    // Unlike the path above, going over the cap is a failure: with 90 of 100 bytes held, a chunk
    // of 20 is refused whole.
    if (t->bytes + n > t->call->max_bytes) {
        t->write_failed = true;
        return CURL_WRITEFUNC_ERROR;
    }
    t->bytes += n;
    if (t->call->save_path.empty()) {
        t->result->body.append(data, n);
    } else if (t->file < 0 || write_exclusive(t->file, data, n) != 0) {
        t->write_failed = true;
        return CURL_WRITEFUNC_ERROR;
    }
    return n;
}

// curl does not copy the POST body or the header list, so both must outlive the perform call; the
// list passes to the caller through headers, to be freed after the transfer.
bool setup(CURL* curl, const HttpCall& call, Transfer* t, curl_slist** headers, const std::string& no_proxy) {
    bool ok = true;
    // A single failed option keeps ok false, though the remaining options are still applied.
    auto set = [&ok](CURLcode code) { ok = ok && code == CURLE_OK; };
    set(curl_easy_setopt(curl, CURLOPT_URL, call.url.c_str()));
    set(curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L));
    set(curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L));
    set(curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L));
    if (const char* ca = getenv("QUORVETH_CA_FILE"); ca && *ca) {
        set(curl_easy_setopt(curl, CURLOPT_CAINFO, ca));
        set(curl_easy_setopt(curl, CURLOPT_CAPATH, SYSTEM_CA_DIR));
    }
    set(curl_easy_setopt(curl, CURLOPT_NOPROXY, no_proxy.c_str()));
    set(curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L));
    set(curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(call.connect_timeout_ms)));
    set(curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(http_total_timeout_ms())));
    set(curl_easy_setopt(curl, CURLOPT_HTTP_VERSION,
                         call.http10 ? static_cast<long>(CURL_HTTP_VERSION_1_0) : static_cast<long>(CURL_HTTP_VERSION_1_1)));
    set(curl_easy_setopt(curl, CURLOPT_USERAGENT, call.agent.c_str()));
    set(curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, on_header));
    set(curl_easy_setopt(curl, CURLOPT_HEADERDATA, t));
    set(curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_body));
    set(curl_easy_setopt(curl, CURLOPT_WRITEDATA, t));
    // Accept whatever the server sends as it is: no decoding of compressed bodies.
    set(curl_easy_setopt(curl, CURLOPT_HTTP_CONTENT_DECODING, 0L));
    // The size is given explicitly, so a body may contain zero bytes and is not measured with
    // strlen. A POST without a body sends length 0.
    if (call.method == "POST") {
        set(curl_easy_setopt(curl, CURLOPT_POST, 1L));
        set(curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(call.has_body ? call.body.size() : 0)));
        set(curl_easy_setopt(curl, CURLOPT_POSTFIELDS, call.has_body ? call.body.data() : ""));
    } else if (call.method == "GET") {
        set(curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L));
    } else {
        return false;
    }
    // A header name with nothing after the colon removes that header: curl then does not send
    // "Expect: 100-continue" and wait before a larger POST body.
    curl_slist* list = curl_slist_append(nullptr, "Expect:");
    for (const std::string& line : call.headers) {
        if (line.find_first_of("\r\n") != std::string::npos) return false;
        if (list) list = curl_slist_append(list, line.c_str());
    }
    *headers = list;
    if (!list) return false;
    set(curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list));
    return ok;
}

// The order matters: a refused file and a deliberate stop both surface as CURLE_WRITE_ERROR, so
// the flags are checked before the code is taken as a real failure.
HttpOutcome outcome_of(CURLcode code, const Transfer& t) {
    if (t.file_failed) return HttpOutcome::FileFailed;
    if (code == CURLE_OK) {
        if (!t.status_seen || t.result->status == 0) return HttpOutcome::StatusFailed;
        return HttpOutcome::Ok;
    }
    if (code == CURLE_WRITE_ERROR && t.cut) return HttpOutcome::Ok;
    // A non-200 status ends the exchange on purpose once its headers are in.
    if (code == CURLE_WRITE_ERROR && !t.write_failed && t.status_seen && t.result->status != 200) {
        return HttpOutcome::Ok;
    }
    // No status line arrived, so the exchange failed before any reply, for instance on a refused
    // connection; a reply that is not HTTP counts as a status failure instead.
    if (!t.status_seen) {
        if (code == CURLE_WEIRD_SERVER_REPLY || code == CURLE_UNSUPPORTED_PROTOCOL) return HttpOutcome::StatusFailed;
        return HttpOutcome::SendFailed;
    }
    if (t.result->status == 0) return HttpOutcome::StatusFailed;
    // The status was good but the body was not completed: a timeout midway, the cap passed or a
    // failed file write.
    return HttpOutcome::ReadFailed;
}

}  // namespace

// An unset variable and a malformed value both give an empty string, so the caller cannot tell
// them apart.
std::string service_host() {
    const char* v = getenv("QUORVETH_SERVICE_HOST");
    if (!v) return {};
    const std::string text = v;
    return valid_host_setting(text) ? text : std::string();
}

int http_total_timeout_ms() {
    const char* v = getenv("QUORVETH_HTTP_TIMEOUT_MS");
    if (!v || !*v) return DEFAULT_TOTAL_TIMEOUT_MS;
    char* end = nullptr;
    const long ms = std::strtol(v, &end, 10);
    // The whole text must be a number from 100 to 600000: "5000" is taken, while "5000ms" and "50"
    // fall back to the default of 30000.
    if (*end != '\0' || ms < 100 || ms > 600000) return DEFAULT_TOTAL_TIMEOUT_MS;
    return static_cast<int>(ms);
}

// The outcome is both returned and stored in result, which is reset first so nothing from an
// earlier call remains. An HTTP status such as 404 is still Ok here; callers must check status
// too.
HttpOutcome http_transfer(const HttpCall& call, HttpResult* result) {
    *result = HttpResult{};
    global_init_once();
    CURL* curl = curl_easy_init();
    if (!curl) {
        result->outcome = HttpOutcome::InitFailed;
        return result->outcome;
    }
    Transfer t;
    t.curl = curl;
    t.call = &call;
    t.result = result;
    curl_slist* headers = nullptr;
    const std::string no_proxy = no_proxy_list();
    if (!setup(curl, call, &t, &headers, no_proxy)) {
        curl_slist_free_all(headers);
        curl_easy_cleanup(curl);
        result->outcome = HttpOutcome::OpenFailed;
        return result->outcome;
    }
    const CURLcode code = curl_easy_perform(curl);
    HttpOutcome outcome = outcome_of(code, t);
    if (outcome == HttpOutcome::Ok && result->status == 200 && !call.save_path.empty() && t.file < 0) {
        // 200 without a header block end seen (cannot happen over HTTP/1.x): make the file now.
        t.file = create_file_exclusive(call.save_path.c_str());
        if (t.file < 0) outcome = HttpOutcome::FileFailed;
    }
    // The file is closed before any deletion, and a failed close turns a 200 into ReadFailed. A
    // file made by this call therefore remains only after a complete 200.
    if (t.file >= 0) {
        const bool closed = close_exclusive(t.file) == 0;
        if (outcome == HttpOutcome::Ok && result->status == 200 && !closed) outcome = HttpOutcome::ReadFailed;
        if (outcome != HttpOutcome::Ok || result->status != 200) delete_file(call.save_path.c_str());
    }
    const bool body_kept = call.keep_any_status && call.save_path.empty();
    // A partial body is never handed out; a non-200 body survives only for an in-memory call with
    // keep_any_status.
    if (outcome != HttpOutcome::Ok || (result->status != 200 && !body_kept)) result->body.clear();
    // Deliberate stops end as Ok, so their curl write error is not reported as an error.
    if (outcome != HttpOutcome::Ok && code != CURLE_OK) {
        result->error_code = static_cast<int>(code);
        result->error_text = curl_easy_strerror(code);
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    result->outcome = outcome;
    return outcome;
}

// ---------------------------------------------------------------- JSON step

namespace {

bool valid_utf8(const std::string& s) {
    size_t i = 0;
    uint32_t cp = 0;
    while (i < s.size()) {
        if (!utf8_decode(s, &i, &cp)) return false;
    }
    return true;
}

// Parsing runs with exceptions off, so bad JSON, empty text included, comes back as a discarded
// value and becomes false. A valid object or bare string is refused as well.
bool parse_array(const std::string& utf8, nlohmann::json* out) {
    if (!valid_utf8(utf8)) return false;
    *out = nlohmann::json::parse(utf8, nullptr, false);
    return !out->is_discarded() && out->is_array();
}

// On false, out may already hold the elements before the bad one, so callers must discard it.
bool strings_of(const nlohmann::json& array, std::vector<std::string>* out) {
    for (const nlohmann::json& e : array) {
        if (!e.is_string()) return false;
        out->push_back(utf8_to_cp932(e.get<std::string>()));
    }
    return true;
}

}  // namespace

// Returns 0 or -1 and never leaves a partial list: ["a",1] converts "a", meets the number and
// clears out again. An empty array is a success with no entries.
int json_string_list(const std::string& utf8, std::vector<std::string>* out) {
    out->clear();
    nlohmann::json value;
    if (!parse_array(utf8, &value) || !strings_of(value, out)) {
        out->clear();
        return -1;
    }
    return 0;
}

// Rows may differ in length and may be empty. One bad row drops the whole table: [["a"],"b"] gives
// -1 and an empty out.
int json_string_table(const std::string& utf8, std::vector<std::vector<std::string>>* out) {
    out->clear();
    nlohmann::json value;
    if (!parse_array(utf8, &value)) return -1;
    for (const nlohmann::json& row : value) {
        std::vector<std::string> strings;
        if (!row.is_array() || !strings_of(row, &strings)) {
            out->clear();
            return -1;
        }
        out->push_back(std::move(strings));
    }
    return 0;
}
