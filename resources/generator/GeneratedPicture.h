// A picture the build-time generators paint pixel by pixel and save small, as these files are what
// a browser downloads: as PNG (libpng at its strongest compression; an opaque picture without its
// alpha channel) or, for a smooth wash whose rounding noise PNG cannot squeeze, as JPEG
// (libjpeg-turbo's libjpeg interface, full colour resolution, optimised coding).
// 3 channels for the opaque pictures, 4 for the icons, which are shapes on a transparent ground.
#pragma once
#include <png.h>
#include <jpeglib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/sys/Color.h"

class GeneratedPicture {
public:
    GeneratedPicture(int width, int height, int channels = 3)
        : width(width), height(height), channels(channels), pixels(static_cast<size_t>(width) * height * channels) {}

    // Colour components and (with 4 channels) alpha, clamped to 0..1.
    void set(int x, int y, const Color& c) {
        std::uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * channels];
        const float values[] = {c.r, c.g, c.b, c.a};
        for (int i = 0; i < channels; ++i) p[i] = static_cast<std::uint8_t>(std::clamp(values[i], 0.0f, 1.0f) * 255 + 0.5f);
    }

    bool save(const std::filesystem::path& path) const {
        const bool alpha = channels == 4 && !opaque();
        const std::vector<std::uint8_t> rows = alpha || channels == 3 ? pixels : withoutAlpha();
        FILE* file = open(path);
        if (!file) return false;
        const bool written = writePng(file, rows.data(), alpha);
        return std::fclose(file) == 0 && written;
    }

    // `quality` 1..100; the colour is kept at full resolution (no chroma subsampling).
    bool saveJpeg(const std::filesystem::path& path, int quality) const {
        std::vector<std::uint8_t> rgb = channels == 3 ? pixels : withoutAlpha();
        FILE* file = open(path);
        if (!file) return false;
        jpeg_compress_struct jpeg{};
        jpeg_error_mgr errors{};
        jpeg.err = jpeg_std_error(&errors);  // a build tool: libjpeg's own exit on an error will do
        jpeg_create_compress(&jpeg);
        jpeg_stdio_dest(&jpeg, file);
        jpeg.image_width = static_cast<JDIMENSION>(width);
        jpeg.image_height = static_cast<JDIMENSION>(height);
        jpeg.input_components = 3;
        jpeg.in_color_space = JCS_RGB;
        jpeg_set_defaults(&jpeg);
        jpeg_set_quality(&jpeg, quality, TRUE);
        for (int i = 0; i < jpeg.num_components; ++i) jpeg.comp_info[i].h_samp_factor = jpeg.comp_info[i].v_samp_factor = 1;
        jpeg.dct_method = JDCT_ISLOW;
        // Optimised Huffman tables, baseline: a progressive picture is smaller still but decodes
        // several times slower in the browser's decoder, at every start.
        jpeg.optimize_coding = TRUE;
        jpeg_start_compress(&jpeg, TRUE);
        while (jpeg.next_scanline < jpeg.image_height) {
            JSAMPROW row = &rgb[static_cast<size_t>(jpeg.next_scanline) * width * 3];
            jpeg_write_scanlines(&jpeg, &row, 1);
        }
        jpeg_finish_compress(&jpeg);
        jpeg_destroy_compress(&jpeg);
        return std::fclose(file) == 0;
    }

    const int width, height, channels;

private:
    // Nothing here changes after setjmp, so libpng's error jump leaves no local in doubt.
    bool writePng(FILE* file, const std::uint8_t* rows, bool alpha) const {
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png ? png_create_info_struct(png) : nullptr;
        if (!info || setjmp(png_jmpbuf(png))) {
            png_destroy_write_struct(&png, &info);
            return false;
        }
        png_init_io(png, file);
        png_set_compression_level(png, 9);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
        png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                     alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
        png_write_info(png, info);
        const size_t stride = static_cast<size_t>(width) * (alpha ? 4 : 3);
        for (int y = 0; y < height; ++y) png_write_row(png, rows + y * stride);
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        return true;
    }
    static FILE* open(const std::filesystem::path& path) {
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        return std::fopen(path.c_str(), "wb");
    }
    bool opaque() const {
        for (size_t i = 3; i < pixels.size(); i += 4)
            if (pixels[i] != 255) return false;
        return true;
    }
    std::vector<std::uint8_t> withoutAlpha() const {
        std::vector<std::uint8_t> rgb;
        rgb.reserve(pixels.size() / 4 * 3);
        for (size_t i = 0; i < pixels.size(); i += 4) rgb.insert(rgb.end(), &pixels[i], &pixels[i + 3]);
        return rgb;
    }

    std::vector<std::uint8_t> pixels;
};
