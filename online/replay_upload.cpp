/*
 * Posts one replay file with the account's name and password as a multipart form and turns the
 * outcome into a notice. The client must be connected before it gets its arguments, because
 * connecting clears the argument list; then the request is sent, the reply read and the handles
 * closed. A reply that begins with OK is success, and other text from the service is shown as its
 * own message.
 */
#include "online/replay_upload.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "action/backdrop.h"
#include "online/endpoint_call.h"
#include "online/http_request.h"
#include "platform/platform.h"

bool connect_service(W3Client& client) {
    ParsedUrl url;
    const bool parsed = parse_url(service_url(""), &url);
    int code = -1;
    // https has to be tested before http, since it begins with the same four letters. A scheme
    // that matches nothing keeps -1, which connect refuses.
    if (url.scheme.rfind("https", 0) == 0) code = 2;
    else if (url.scheme.rfind("http", 0) == 0) code = 1;
    else if (url.scheme.rfind("ftp", 0) == 0) code = 0;
    if (!parsed) code = -1;   // a part too long for its buffer: connect refuses it and logs
    client.path = url.path;
    return client.connect(url.host.c_str(), url.port, url.user.empty() ? nullptr : url.user.c_str(),
                          url.password.empty() ? nullptr : url.password.c_str(), code, UPLOAD_AGENT);
}

bool send_upload(W3Client& client) {
    if (client.request_multipart(UPLOAD_PATH, nullptr)) {
        client.path = UPLOAD_PATH;
        return true;
    }
    client.close_request();
    log_request_error(client.server, UPLOAD_PATH, client.port, client.scheme, client.failure);
    return false;
}

void upload_replay(int slot, int event, int team, int lock) {
    W3Client client;
    char reply[REPLY_READ_BYTES] = {};
    if (!connect_service(client)) {
        set_notice(UPLOAD_FAIL_NOTICE, NOTICE_RED);
        return;
    }
    const std::string id = online_id_text();
    const std::string pass = online_pass_text();
    const char* suffix = lock == 1 ? "_lock" : "";
    char part_name[96];
    char file[96];
    // Slot 7 with lock 1 sends .\dat\rep\replay7_lock.dat as the file name, while
    // dat/rep/replay7_lock.dat is the path opened here.
    std::snprintf(part_name, sizeof part_name, ".\\dat\\rep\\replay%d%s.dat", slot, suffix);
    std::snprintf(file, sizeof file, "dat/rep/replay%d%s.dat", slot, suffix);
    client.add_arg("name", id.c_str(), false);
    client.add_arg("pass", pass.c_str(), false);
    client.add_arg("c_pass", pass.c_str(), false);
    client.add_arg("game", "yes", false);
    if (event != 0) client.add_arg("event", "yes", false);
    if (team != 0) client.add_arg("team", "yes", false);
    client.add_arg("upfile", part_name, true, file);

    bool read = false;
    if (send_upload(client)) {
        client.read_reply(reply);
        read = client.request != nullptr;
    }
    // The buffer starts zeroed and read_reply adds no terminator, so the text ends at the first
    // zero byte or, for a full buffer, at its end.
    const std::string text(reply, strnlen(reply, sizeof reply));
    if (text.rfind("OK", 0) == 0) {
        set_notice(UPLOAD_OK_NOTICE, NOTICE_GREEN);
    } else if (!read) {
        // An empty notice would tell the player nothing.
        set_notice(UPLOAD_FAIL_NOTICE, NOTICE_RED);
    } else {
        const std::string shown = utf8_to_cp932(text);
        set_notice(shown.substr(0, cp932_fit(shown, UPLOAD_NOTICE_BYTES)).c_str(), NOTICE_RED);
    }
    client.close_request();
    client.close_connection();
    sleep_ms(UPLOAD_SLEEP_MS);
}
