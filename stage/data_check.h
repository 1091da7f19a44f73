// The start-up check of the data folder: the game refuses to start on black
// frames when the data was never generated.
#pragma once

#include <string>

// Empty when the data folder and what the first screens need are there;
// otherwise the folder or first missing file, as a path under the game folder.
std::string first_missing_data();
