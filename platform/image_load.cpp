// PNG through libpng and JPEG through libjpeg, both into straight RGBA. The
// decoders run under setjmp, so every C++ object they fill lives in the caller.
#include "platform/image_load.h"

#include <csetjmp>
#include <cstdio>   // before jpeglib.h, which uses FILE
#include <cstring>

#include <jpeglib.h>
#include <png.h>

namespace {

// ---------------------------------------------------------------- PNG

struct PngSource {
    // Borrowed from the caller of image_decode, not copied. pos never passes size, which the
    // subtraction in png_read_memory relies on.
    const uint8_t* data;
    size_t size;
    size_t pos;
};

void png_read_memory(png_structp png, png_bytep out, png_size_t count) {
    PngSource* src = static_cast<PngSource*>(png_get_io_ptr(png));
    // Compares with what is left instead of adding to pos, which could overflow. With size 100 and
    // pos 90, a request for 20 exceeds the 10 left; png_error then does not return, so the copy is
    // not reached.
    if (count > src->size - src->pos) png_error(png, "truncated");
    memcpy(out, src->data + src->pos, count);
    src->pos += count;
}

void png_quiet_warning(png_structp, png_const_charp) {}
// A damaged file is an ordinary failed load, not a message on stderr.
[[noreturn]] void png_quiet_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// The sizes are written only on success, but rgba may already have been resized or partly filled
// when this fails.
bool decode_png(const uint8_t* data, size_t size, std::vector<uint8_t>* rgba, std::vector<png_bytep>* rows,
                int* w_out, int* h_out) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, png_quiet_error, png_quiet_warning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PngSource src{data, size, 0};
    // Set before the first read, because each libpng error from here on jumps back to this point.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &src, png_read_memory);
    // Makes libpng reject an oversized header in png_read_info, before any pixel memory is
    // reserved.
    png_set_user_limits(png, IMAGE_MAX_SIDE, IMAGE_MAX_SIDE);
    png_read_info(png, info);

    const png_uint_32 w = png_get_image_width(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    const int color = png_get_color_type(png, info);
    // Pixel values pass through as stored: no gamma or colour-profile correction.
    png_set_expand(png);
    png_set_strip_16(png);
    if (color == PNG_COLOR_TYPE_GRAY || color == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Expansion turns a tRNS chunk into real alpha, so only images with neither get an opaque
    // fourth byte. Either way a pixel ends up as four bytes.
    if (!(color & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    // Must follow the conversions above: only then does png_get_rowbytes give the converted row
    // size.
    png_read_update_info(png, info);
    // The row size is checked because the buffer is laid out for it: a width of 100 must give 400
    // bytes, or libpng would write past its row.
    if (w == 0 || h == 0 || w > IMAGE_MAX_SIDE || h > IMAGE_MAX_SIDE || png_get_rowbytes(png, info) != w * 4) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    rgba->resize(static_cast<size_t>(w) * h * 4);
    rows->resize(h);
    // The pointers lead into rgba, so it must not be resized again before the image is read.
    for (png_uint_32 y = 0; y < h; ++y) (*rows)[y] = rgba->data() + static_cast<size_t>(y) * w * 4;
    png_read_image(png, rows->data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    *w_out = static_cast<int>(w);
    *h_out = static_cast<int>(h);
    return true;
}

// ---------------------------------------------------------------- JPEG

struct JpegError {
    // Has to stay the first member: libjpeg hands back a pointer to base, and jpeg_fail casts it
    // to the whole structure to reach jump.
    jpeg_error_mgr base;
    jmp_buf jump;
};

void jpeg_fail(j_common_ptr info) { longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
void jpeg_quiet(j_common_ptr) {}

bool decode_jpeg(const uint8_t* data, size_t size, std::vector<uint8_t>* rgba, std::vector<uint8_t>* row,
                 int* w_out, int* h_out) {
    jpeg_decompress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.base);
    err.base.error_exit = jpeg_fail;
    err.base.output_message = jpeg_quiet;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // libjpeg turns YCCK into CMYK but neither of them into RGB, so these files are read as four
    // channels and converted in the loop below.
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&info);
    const JDIMENSION w = info.output_width, h = info.output_height;
    const int channels = info.output_components;
    if (w == 0 || h == 0 || w > IMAGE_MAX_SIDE || h > IMAGE_MAX_SIDE || channels != (cmyk ? 4 : 3)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    rgba->resize(static_cast<size_t>(w) * h * 4);
    row->resize(static_cast<size_t>(w) * static_cast<size_t>(channels));
    while (info.output_scanline < h) {
        JSAMPROW line = row->data();
        uint8_t* out = rgba->data() + static_cast<size_t>(info.output_scanline) * w * 4;
        if (jpeg_read_scanlines(&info, &line, 1) != 1) break;
        const uint8_t* in = row->data();
        for (JDIMENSION x = 0; x < w; ++x, out += 4, in += channels) {
            if (cmyk) {
                // Adobe writes CMYK inverted: each byte is already 255 - ink.
                out[0] = static_cast<uint8_t>(in[0] * in[3] / 255);
                // With stored values 200 and 128 this gives 25600 / 255 = 100. The largest
                // product, 255 * 255, gives 255, so the result fits a byte.
                out[1] = static_cast<uint8_t>(in[1] * in[3] / 255);
                out[2] = static_cast<uint8_t>(in[2] * in[3] / 255);
            } else {
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
            }
            // JPEG carries no alpha, so each pixel is opaque.
            out[3] = 0xFF;
        }
    }
    const bool complete = info.output_scanline == h;
    // Finishing before all lines are read is an error in libjpeg, so an incomplete image goes
    // straight to destroy.
    if (complete) jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    if (!complete) return false;
    *w_out = static_cast<int>(w);
    *h_out = static_cast<int>(h);
    return true;
}

}  // namespace

bool image_decode(const uint8_t* data, size_t size, std::vector<uint8_t>* rgba, int* w, int* h) {
    static const uint8_t png_sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (data == nullptr || rgba == nullptr || w == nullptr || h == nullptr) return false;
    // The size is tested first so that short input is not read past its end.
    if (size >= 8 && memcmp(data, png_sig, 8) == 0) {
        // Needed only during decoding; the pixels themselves are in rgba.
        std::vector<png_bytep> rows;
        return decode_png(data, size, rgba, &rows, w, h);
    }
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
        std::vector<uint8_t> row;
        return decode_jpeg(data, size, rgba, &row, w, h);
    }
    return false;
}
