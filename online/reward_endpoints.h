// The special shop's two questions to the service: does the account meet an
// item's condition, and may the player draw today's lottery.
#pragma once

constexpr const char* JUDGE_SPECIAL_PATH = "/zizeza/game/judge_special.php";
constexpr const char* LOTTERY_PATH = "/zizeza/game/get_lot.php";
constexpr int JUDGE_RETRY_FRAMES = 7200;

// True when the service confirmed condition `num` (0..29; any other number is
// refused without a request). A refused or failed attempt blocks the same
// number for 7,200 frames, and every attempt inside that time starts them again.
bool judge_special(int num);
// True when a prize was drawn, new or already owned.
bool get_lot();
