// make_data: the stamp file, one line per output made, with the hash of its manifest line.
#include "tools/make_data/make_data.h"


namespace make_data {

// Stores and reloads the hash kept for each output. write_stamp puts a header above lines the
// caller has already formatted, and read_stamp maps each output to its hash, giving an empty map
// when the file cannot be read.
std::map<std::string, std::string> read_stamp(const std::string& path)
{
    std::map<std::string, std::string> out;
    std::vector<unsigned char> bytes;
    if (path.empty() || !read_file(path, bytes)) return out;
    std::string all(bytes.begin(), bytes.end());
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        std::string line = all.substr(start, end - start);
        start = end + 1;
        // The hash fills positions 0 to 15 and the output starts at 17; for a repeated output the
        // last line wins.
        if (line.size() > 17 && line[16] == ' ' && line[0] != '#') out[line.substr(17)] = line.substr(0, 16);
    }
    return out;
}

bool write_stamp(const std::string& path, const std::vector<std::string>& lines)
{
    std::string text = "# made by make_data: <hash of the manifest line> <output>\n";
    for (const std::string& l : lines) text += l + "\n";
    std::string err;
    if (!write_bytes(path, (const unsigned char*)text.data(), text.size(), err)) {
        log_error(path, err);
        return false;
    }
    return true;
}

}  // namespace make_data
