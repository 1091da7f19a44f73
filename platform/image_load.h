// PNG and JPEG decoding for graphic handles. Not for game code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Largest side accepted; anything bigger is treated as a broken file.
constexpr int IMAGE_MAX_SIDE = 8192;

// Decodes a PNG or JPEG (chosen by the file signature, never the name) into
// RGBA bytes, rows top to bottom. False on an unknown, damaged or oversized image.
bool image_decode(const uint8_t* data, size_t size, std::vector<uint8_t>* rgba, int* w, int* h);
