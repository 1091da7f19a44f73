// The version check: the service names the newest release.
#pragma once

constexpr const char* VERSION_PATH = "/zizeza/game/get_version.json";
constexpr const char* OUTDATED_NOTICE = "ご使用のバージョンが最新版ではありません。";

// True when the last string of the service's reply is this game's version text.
bool get_version();
