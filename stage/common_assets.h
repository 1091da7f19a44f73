#pragma once

void load_common();   // scene 0: every image, sound and font that lives for the whole run

constexpr const char* COMMON_FONT_FILE = "etc/data/font/ipagp.ttf";
// Registers the font file from memory and creates font slots 0, 1, 3 and 4. On
// failure the message box "フォント読込失敗" shows and no slot is set.
bool load_common_font(const char* path);
