/*
 * Fetches a JSON array of strings and compares its last one, as text, with GAME_VERSION in
 * decimal, so "400" matches but "0400" does not. A request that cannot be built also counts as not
 * current.
 */
#include "online/version_check.h"

#include <string>
#include <vector>

#include "action/backdrop.h"
#include "online/http_request.h"
#include "online/records.h"

bool get_version() {
    HttpRequest request;
    if (!build_request(&request, VERSION_PATH, "GET", "", "")) {
        set_notice(CONNECT_ERROR_NOTICE, 2);
        return false;
    }
    std::vector<std::string> words;
    if (call_json_strings(request, RESPONSE_ERROR_NOTICE, &words) != ENDPOINT_OK) return false;
    // Only the last element counts; an empty array compares the empty text.
    const std::string latest = words.empty() ? std::string() : words.back();
    if (latest == std::to_string(GAME_VERSION)) return true;
    set_notice(OUTDATED_NOTICE, 2);
    return false;
}
