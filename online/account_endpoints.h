// The player's account on the service: owned companions, registration and the
// change of ID and password.
#pragma once

#include <string>
#include <vector>

constexpr const char* MY_COMPANIONS_PATH = "/zizeza/game/get_my_mn_id.php";
constexpr const char* REGISTER_PATH = "/zizeza/game/register_account.php";
constexpr const char* CHANGE_ACCOUNT_PATH = "/zizeza/game/register_change_account.php";

// Every string of the reply, in order; empty after a failure (with its notice).
std::vector<std::string> get_my_mn_id();
// Registers progress.online_id and online_pass for this save (progress.player_id).
bool register_account();
// Replaces the account (current_id, current_pass: the progress record's fields
// as they were before the edit) by the one now in the progress record.
bool register_change_account(const char* current_id, const char* current_pass);
