// Sending one of the player's own replays to the service with the account.
#pragma once

#include "online/w3client.h"

constexpr const char* UPLOAD_PATH = "/zizeza/game/upload_replay.php";
constexpr const char* UPLOAD_AGENT = "Mozilla/4.0 (compatible; )";
constexpr const char* UPLOAD_FAIL_NOTICE = "[FAIL]インターネットに未接続か、システムダウンしている可能性があります。";
constexpr const char* UPLOAD_OK_NOTICE = "リプレイアップロードに成功しました";
constexpr int UPLOAD_SLEEP_MS = 2000;
constexpr size_t UPLOAD_NOTICE_BYTES = 64;

// The client aimed at the service's base URL.
bool connect_service(W3Client& client);
// The client's arguments as a multipart POST to the upload path; a failure is logged.
bool send_upload(W3Client& client);
// Slot 1..99 of the own replays ("_lock" file when lock is 1); the event and team
// flags add their parts when non-zero. The outcome is on the notice line.
void upload_replay(int slot, int event, int team, int lock);
