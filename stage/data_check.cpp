#include "stage/data_check.h"

#include "platform/platform.h"
#include "stage/common_assets.h"

std::string first_missing_data() {
    // The font every text needs, then the logo's and the title's pictures.
    static const char* const NEEDED[] = {
        COMMON_FONT_FILE,
        "etc/data/img/back/still/logo.jpg",
        "etc/data/img/back/menu/title_back5.jpg",
        "etc/data/img/back/menu/title_b.png",
        "etc/data/img/back/menu/title_flame.png",
        "etc/data/img/back/menu/config_back.jpg",
    };
    // Through the data reader, so that files inside an archive count.
    for (const char* path : NEEDED) {
        if (file_size(path) < 0) return path_exists("etc/data") ? path : "etc/data/";
    }
    return "";
}
