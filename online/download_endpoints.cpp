/*
 * Fetches a replay or companion with a GET request and has the transport write it straight into a
 * numbered slot file. The public functions turn slot text into a path and pass it with a size cap
 * to one shared routine. They return nothing, so a caller learns of success from the file.
 */
#include "online/download_endpoints.h"

#include "action/backdrop.h"
#include "online/endpoint_call.h"
#include "online/http_request.h"
#include "platform/platform.h"

namespace {

// The slot number of a decimal text within 1..last, or 0.
int slot_number(const std::string& text, int last) {
    // Three characters keep n at 999 or less, so the sum cannot overflow.
    if (text.empty() || text.size() > 3) return 0;
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n >= 1 && n <= last ? n : 0;
}

void download(const char* path, const std::string& params, const std::string& save_path, size_t cap) {
    HttpRequest request;
    std::string reply;
    // The empty path of a bad slot must stop here, because send_request would take it as a request
    // for a text reply.
    if (save_path.empty() || !build_request(&request, path, "GET", params, save_path.c_str()) ||
        !send_request(request, reply, nullptr, cap)) {
        set_notice(CONNECT_ERROR_NOTICE, NOTICE_RED);
        return;
    }
    set_japanese_locale();
}

std::string slot_path(const char* folder, const char* stem, const std::string& slot, int last) {
    const int n = slot_number(slot, last);
    if (n == 0) return {};
    // Built from the number, not the text, so "05" and "5" name the same file.
    return std::string(folder) + stem + std::to_string(n) + ".dat";
}

std::string id_params(const std::string& id) { return "id=" + percent_encode(id) + "&game=yes"; }

}  // namespace

void rp_dl(const std::string& slot, const std::string& id) {
    download(REPLAY_DOWNLOAD_PATH, id_params(id), slot_path("dat/rep_dl/", "replay", slot, 100), REPLAY_DOWNLOAD_CAP);
}

void mn_dl(int download_folder, const std::string& slot, const std::string& id) {
    const char* folder = download_folder != 0 ? "dat/vuzuriv_dl/" : "dat/vuzuriv/";
    download(COMPANION_DOWNLOAD_PATH, id_params(id), slot_path(folder, "vuzuriv", slot, 99), COMPANION_DOWNLOAD_CAP);
}

void random_vuzuriv_dl(const std::string& slot) {
    download(RANDOM_COMPANION_PATH, "", slot_path("dat/vuzuriv_dl/", "vuzuriv", slot, 99), COMPANION_DOWNLOAD_CAP);
}
