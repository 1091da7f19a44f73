// The lobby's shop (sub-screen 2): three tabs, music, presents and special
// goods, bought with material points. The list style the three share.
#pragma once

void shop_menu();
int music_shop();   // 1 when BACK was chosen

// The music shop's rows: the heard tracks in rising order.
constexpr int MUSIC_SHOP_PRICE = 2000;
int music_shop_list(int tracks[], int max);

// ---- The shared list style ----
bool shop_pressed(int index);        // the pad count is exactly 1
void shop_triangle(int y);           // the cursor mark at (380, y), blinking
void shop_text(int x, int y, int colour, const char* text);   // font slot 3
void shop_short_of_mp(int price);    // the help line while the MP are below price
// Up and down pressed, wrapping between row 1 and `back`.
int shop_wrap_step(int cursor, int back);
