// Downloads from the service straight into slot files: a replay by id, a
// companion record by id or one the service picks at random.
#pragma once

#include <cstddef>
#include <string>

constexpr const char* REPLAY_DOWNLOAD_PATH = "/zizeza/mypage/rp_dl.php";
constexpr const char* COMPANION_DOWNLOAD_PATH = "/zizeza/mypage/mn_dl.php";
constexpr const char* RANDOM_COMPANION_PATH = "/zizeza/game/random_vuzuriv_dl.php";

// The largest file each slot holds: a replay of 628 + 2 x 72,000 + 12 bytes, a
// companion record of 60 bytes. A longer reply fails and leaves no file.
constexpr size_t REPLAY_DOWNLOAD_CAP = 256 * 1024;
constexpr size_t COMPANION_DOWNLOAD_CAP = 4 * 1024;

// The slot is decimal text, 1..100 for replays and 1..99 for companions; any
// other text, like any failed download, ends in the connection notice and no
// new file (an existing slot file is never replaced).
void rp_dl(const std::string& slot, const std::string& id);
void mn_dl(int download_folder, const std::string& slot, const std::string& id);
void random_vuzuriv_dl(const std::string& slot);
