// The free-time lobby (scene 80): the base map with its nine places, status
// upgrades, visits, presents, the shop and the online items.
#pragma once

#include <cstdint>

void free_time();
// The ID and password entry: mode 0 registration, 1 change. Cancelling
// either entry puts both back as they were.
void account_input(int mode);
// The player's shown values from the status levels (display only).
void apply_status();
void draw_gauge(int old_value, int new_value);
// A text of the event data as a decimal integer: blanks, a sign, digits;
// 0 without digits, saturating at the int32 range.
int32_t event_text_value(const char* text);

// What a place offers, in list order.
enum LobbyAction : int {
    ACT_NONE,
    ACT_UPGRADE_SHOT, ACT_UPGRADE_BLADE, ACT_UPGRADE_LUCK, ACT_UPGRADE_DEFENCE, ACT_UPGRADE_HP,
    ACT_EPISODE, ACT_PRESENT, ACT_SHOP, ACT_REGISTER, ACT_EVENT, ACT_MY_PAGE,
};
// Action `item` of map cursor `cursor`, ACT_NONE past the list.
int lobby_action(int cursor, int item);
// The place (1..9) at map cursor 0..8.
int lobby_place_number(int cursor);
