// The 98 music titles by number; the gaps are numbers without a title.
#include "menu/music_title.h"

namespace {

// Pairs a title with its number, so the list can skip gaps such as 31 and 34 without filler rows.
struct TitleRow {
    int number;
    const char* title;
};

// A number here is used unchecked as an array index below, so it must stay within 0..199. If a
// number were listed twice, the later row's title would win.
constexpr TitleRow TITLES[] = {
    {1, "Stardust"}, {2, "α"}, {3, "Dark Nebula"}, {4, "Tear of Killer"}, {5, "Upon the planet"},
    {6, "β"}, {7, "No Distance"}, {8, "Lactic Way"}, {9, "迅速"}, {10, "Time of Lie"},
    {11, "Spiral Nebura"}, {12, "Real Explosion"}, {13, "覚悟"}, {14, "抵抗"}, {15, "The Starry Night"},
    {16, "starlight"}, {17, "Operation **"}, {18, "the first star"}, {19, "galaxy disruption"},
    {20, "asterism"}, {21, "trickstAr"}, {22, "perfect world"}, {23, "astrowar"}, {24, "last sphere"},
    {25, "master mind"}, {26, "run dry"}, {27, "non-violet smile"}, {28, "divergence"},
    {29, "alone Alcadia"}, {30, "The Milky Way"}, {32, "前兆"}, {33, "時間"}, {35, "終焉"},
    {36, "Early Rise"}, {37, "starry snow dome"}, {40, "final lose"}, {41, "a glimmer of hope"},
    {42, "return fire"}, {43, "just another end"}, {51, "amethyst smile"}, {52, "silent angry"},
    {54, "calm before the storm"}, {55, "熾烈"}, {57, "Invisible Flower"}, {58, "birdsssss"},
    {59, "Wise Wind"}, {60, "月光"}, {61, "No_Trespassing"}, {62, "share the pain"}, {64, "C"},
    {65, "Distance Zero"}, {66, "deep blue"}, {67, "ultimate one"}, {100, "出撃"}, {101, "現場"},
    {102, "不穏"}, {103, "満喫"}, {104, "因果"}, {105, "献身"}, {106, "結末"}, {107, "混沌"},
    {108, "悲劇"}, {109, "傷心"}, {110, "挫折"}, {111, "激戦"}, {112, "虚勢"}, {113, "傷痕"},
    {114, "後悔"}, {115, "襲撃"}, {116, "虚無"}, {117, "偽善"}, {118, "再会"}, {119, "爆炎"},
    {120, "絶望"}, {121, "転生"}, {122, "決意"}, {123, "覚醒"}, {124, "只今清掃中"}, {125, "疾風"},
    {126, "絶叫"}, {127, "余暇"}, {128, "快活"}, {129, "日和"}, {130, "悲哀"}, {131, "追憶"},
    {132, "狂神"}, {133, "郷愁"}, {134, "筋颶魂愚"}, {135, "会議"}, {136, "臨戦"}, {137, "臨界"},
    {138, "出撃R"}, {139, "耳鳴"}, {181, "ビスク"}, {182, "シアン"}, {183, "リエル"}, {184, "セピア"},
    {185, "アイ"},
};
// Adding or dropping a row stops the build here until the count is changed too, which catches a
// line lost while editing.
static_assert(sizeof TITLES / sizeof TITLES[0] == 98);

}  // namespace

// The lambda runs once and its result becomes the const array, so a lookup by number is a plain
// index instead of a search through TITLES.
const std::array<const char*, MUSIC_TITLES> music_title = [] {
    // The empty braces set every pointer to null. Without them the gaps would hold indeterminate
    // values, and music_title_text could not tell them from titles.
    std::array<const char*, MUSIC_TITLES> t{};
    for (const TitleRow& row : TITLES) t[row.number] = row.title;
    return t;
}();

const char* music_title_text(int n) {
    // The range test comes first, so -1 and 200 give null without touching the array. 31 reads a
    // null from it, and 1 reads "Stardust".
    const char* title = n >= 0 && n < MUSIC_TITLES ? music_title[n] : nullptr;
    return title ? title : "？？？";
}
