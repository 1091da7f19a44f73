// The story CSV (enemy waves) and the field reader both stage CSVs share.
#pragma once

#include <cstddef>
#include <cstdint>

// Fields of a stage CSV, read byte by byte from memory: a comma or a newline
// ends a field; '/' drops the rest of its line and restarts the field; a run of
// 64 characters is a field of its own; the end of the bytes or a 0xFF byte ends
// reading at once. Fields convert as C's atoi does, saturated to the int range.
struct CsvFields {
    static constexpr int FIELD_BYTES = 64;

    CsvFields(const unsigned char* data, size_t size) : data_(data), size_(size) {}
    // Skips `count` lines whole; false when the data ends first.
    bool skip_lines(int count);
    // The next field's value; false at the end of the data (the unfinished field is lost).
    bool next(int32_t* value);

private:
    int get();   // next byte, -1 at the end (0xFF counts as the end)
    const unsigned char* data_;
    size_t size_;
    size_t pos_ = 0;
    bool ended_ = false;
};

// Bounded C-style conversion of a field that has no terminator.
int32_t csv_field_value(const char* text, int length);

// The data-file number of a second-year stage and route; 11 (logged) for any
// combination the table does not list.
int stage_judge(int stage, int route);

// The mission's story CSV by gl.mode, gl.route and gl.category; false when the
// mode has no file of its own (training, unknown categories).
bool story_file_name(int stage, char* out, size_t size);
constexpr const char* STORY_DEFAULT_FILE = "etc/data/csv/story/storyHdefa.csv";

// Reads the mission's waves into `wave`, counts required_kills and loads the
// sheets of every enemy kind the rows name.
void load_story(int stage);
// The reading part of load_story over a file's bytes: fills `wave` and
// required_kills, and returns the number of rows stored.
int read_story_bytes(const unsigned char* data, size_t size);
// Releases enemy_graph and loads the sheets of the first `rows` wave rows.
void load_enemy_sheets(int rows);
