// What the service endpoints share beyond the request routine: the account
// parameters, one call from path to parsed strings, and the cuts that make a
// reply's texts fit the game's tables.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

constexpr int NOTICE_RED = 2;
constexpr int NOTICE_GREEN = 3;

// "name=" + ID + "&pass=" + password, both percent-encoded.
std::string account_params();
// The id and password texts of the progress record, up to their terminators.
std::string online_id_text();
std::string online_pass_text();

// build_request + call_json_strings. A request that cannot be built fails as a
// connection would, with the connection notice.
int call_endpoint(const char* path, const char* method, const std::string& params, const char* parse_notice,
                  std::vector<std::string>* out);
// The last string of a reply, "" for an empty one.
std::string status_word(const std::vector<std::string>& words);

// Bytes of `text` that fit `max` bytes without splitting a CP932 character.
size_t cp932_fit(const std::string& text, size_t max);
// Copies `text` cut to fit, terminator included, into a field of `size` bytes.
void copy_cp932_field(char* field, size_t size, const std::string& text);
