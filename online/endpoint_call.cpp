/*
 * Carries a service call from path and parameters to a list of strings, and fits text to fixed
 * fields. ID and password are read from the progress record on every call, so an edit there takes
 * effect at once.
 */
#include "online/endpoint_call.h"

#include <cstring>

#include "action/backdrop.h"
#include "online/http_request.h"
#include "platform/cp932.h"
#include "shell/progress.h"

std::string online_id_text() { return std::string(progress.online_id, strnlen(progress.online_id, sizeof progress.online_id)); }

std::string online_pass_text() {
    return std::string(progress.online_pass, strnlen(progress.online_pass, sizeof progress.online_pass));
}

std::string account_params() {
    return "name=" + percent_encode(online_id_text()) + "&pass=" + percent_encode(online_pass_text());
}

int call_endpoint(const char* path, const char* method, const std::string& params, const char* parse_notice,
                  std::vector<std::string>* out) {
    out->clear();
    HttpRequest request;
    // The empty save path asks for the reply as text, not as a file.
    if (!build_request(&request, path, method, params, "")) {
        set_notice(CONNECT_ERROR_NOTICE, NOTICE_RED);
        return ENDPOINT_CONNECT_FAILED;
    }
    return call_json_strings(request, parse_notice, out);
}

std::string status_word(const std::vector<std::string>& words) { return words.empty() ? std::string() : words.back(); }

// Steps by whole characters: three two-byte characters with a max of 5 give 4, since the third
// would end at 6.
size_t cp932_fit(const std::string& text, size_t max) {
    const char* s = text.c_str();
    const char* p = s;
    // A zero byte inside ends the text as the C string it becomes.
    while (*p != '\0') {
        const char* q = cp932_next(p);
        if (static_cast<size_t>(q - s) > max) break;
        p = q;
    }
    return static_cast<size_t>(p - s);
}

void copy_cp932_field(char* field, size_t size, const std::string& text) {
    if (size == 0) return;
    const size_t n = cp932_fit(text, size - 1);
    std::memcpy(field, text.data(), n);
    // Clears the whole rest, which ends the string and leaves no bytes of a longer old text.
    std::memset(field + n, 0, size - n);
}
