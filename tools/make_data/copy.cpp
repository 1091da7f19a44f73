// make_data: entries copied from the first source that exists.
#include "tools/make_data/make_data.h"


namespace make_data {

// Copies an entry from the first of its sources that is a regular file. pick_source chooses it and
// can also describe it by path, size and modification time, which changes when the file does;
// make_copy reads it whole and hands it to write_bytes.
std::string pick_source(const Entry& e, std::string* identity)
{
    for (const std::string& s : e.sources) {
        std::error_code ec;
        // With ec, a lookup failure counts as absent instead of throwing.
        if (!fs::is_regular_file(s, ec)) continue;
        if (identity) {
            auto size = fs::file_size(s, ec);
            auto time = fs::last_write_time(s, ec).time_since_epoch().count();
            *identity = s + " " + std::to_string((unsigned long long)size) + " " + std::to_string((long long)time);
        }
        return s;
    }
    // Empty means no source was found; identity is then left untouched.
    return "";
}

bool make_copy(const Entry& e, FontContext&, const std::string& target, std::string& err)
{
    std::string src = pick_source(e, nullptr);
    std::vector<unsigned char> bytes;
    if (src.empty()) {
        err = "none of the sources exists";
        return false;
    }
    if (!read_file(src, bytes)) {
        err = "cannot read " + src;
        return false;
    }
    return write_bytes(target, bytes.data(), bytes.size(), err);
}

}  // namespace make_data
