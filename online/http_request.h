// The request routine every online endpoint goes through, and the common
// endpoint call pattern built on it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "online/records.h"

constexpr size_t TEXT_REPLY_CAP = 1 << 20;        // a text reply above this fails as a read
constexpr size_t DEFAULT_FILE_REPLY_CAP = 1 << 20;
constexpr int CONNECT_TIMEOUT_MS = 8000;

// One blocking GET or POST. True: status 200 and the whole reply, as CP932 text
// in `reply` (empty save path) or in the newly created file. False: a notice in
// colour 2 and an empty reply. `utf8_body` (if given) receives the text reply as
// it came, for the JSON step; `file_cap` bounds a file reply.
bool send_request(HttpRequest request, std::string& reply, std::string* utf8_body = nullptr,
                  size_t file_cap = DEFAULT_FILE_REPLY_CAP);

// "https://" + the service host setting + path, or "" when there is no host.
std::string service_url(const char* path);
// RFC 3986: unreserved bytes as they are, every other byte as %XX.
std::string percent_encode(const std::string& text);
// Step 1 of the pattern: agent "HttpRequest", the service URL of `path`. False
// when a text does not fit its field (the record is then left empty).
bool build_request(HttpRequest* r, const char* path, const char* method, const std::string& params,
                   const char* save_path);

constexpr const char* CONNECT_ERROR_NOTICE = "接続エラーが発生しました。メンテ中の可能性があります。";
constexpr const char* RESPONSE_ERROR_NOTICE = "レスポンスエラーが発生しました";
constexpr const char* LIST_ERROR_NOTICE = "リスト取得エラー";

enum EndpointResult : int { ENDPOINT_OK = 0, ENDPOINT_CONNECT_FAILED = 1, ENDPOINT_PARSE_FAILED = 2 };

// Steps 2 to 6 for a JSON array of strings: the request, the connection notice,
// the locale, the parse with `parse_notice`, the strings in order (CP932).
int call_json_strings(const HttpRequest& request, const char* parse_notice, std::vector<std::string>* out);
// The same for a JSON array of arrays of strings.
int call_json_table(const HttpRequest& request, const char* parse_notice,
                    std::vector<std::vector<std::string>>* out);
