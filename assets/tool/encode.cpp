/*
 * Turns RGBA pictures into PNG, JPEG, WebP and icon files in memory, resamples them, and puts
 * finished bytes on disk. The encoders share no state and return their own vector, after copying
 * out of and releasing whatever buffer the library allocated. encode_ico builds on encode_png and
 * icon_bitmap, and crop_to cuts first and then leaves the scaling to downscale. Each function
 * relies on the pixel vector holding width * height * 4 bytes and does not check it.
 */
#include "encode.h"

#include <jpeglib.h>
#include <png.h>
#include <webp/encode.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace assets {
namespace {

// libpng calls this for each piece of output. The pointer it hands back is the vector registered
// with png_set_write_fn, which must outlive the encoding.
void png_write_to_vector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Low byte first, as icon files and bitmaps require on any host: 0x1234 is stored as 34 12. Bits
// above the sixteenth are dropped.
void put16(std::vector<std::uint8_t>& v, std::uint32_t x) {
    v.push_back(static_cast<std::uint8_t>(x));
    v.push_back(static_cast<std::uint8_t>(x >> 8));
}
void put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
    put16(v, x & 0xffffu);
    put16(v, x >> 16);
}

// A 32-bit bitmap of an icon image: the header (height doubled for the mask), the colour rows
// bottom-up in BGRA, then the 1-bit mask rows padded to 32 bits.
std::vector<std::uint8_t> icon_bitmap(const Picture& p) {
    std::vector<std::uint8_t> v;
    // The bitmap header is 40 bytes long and begins with its own size. No file header precedes it,
    // as the icon directory gives the position.
    put32(v, 40);
    put32(v, p.width);
    put32(v, p.height * 2);
    put16(v, 1);
    put16(v, 32);
    put32(v, 0);
    // A mask row takes one bit per pixel, rounded up to whole 32-bit words: 4 bytes for width 16,
    // 8 bytes for width 40.
    const std::uint32_t mask_stride = ((p.width + 31) / 32) * 4;
    // Size of colours and mask together: 16 by 16 gives 1024 + 64 = 1088 bytes.
    put32(v, p.width * p.height * 4 + mask_stride * p.height);
    put32(v, 0);
    put32(v, 0);
    put32(v, 0);
    put32(v, 0);
    // The test comes before the decrement, so the unsigned counter visits height - 1 down to 0 and
    // the loop still ends.
    for (std::uint32_t row = p.height; row-- > 0;)
        for (std::uint32_t x = 0; x < p.width; ++x) {
            const std::uint8_t* s = &p.rgba[(row * p.width + x) * 4];
            v.push_back(s[2]);
            v.push_back(s[1]);
            v.push_back(s[0]);
            v.push_back(s[3]);
        }
    for (std::uint32_t row = p.height; row-- > 0;) {
        std::vector<std::uint8_t> bits(mask_stride, 0);
        // A set bit means transparent, with the leftmost pixel in the highest bit: pixel 10 is
        // 0x20 in byte 1. Partly covered pixels stay unset and rely on their alpha.
        for (std::uint32_t x = 0; x < p.width; ++x)
            if (p.rgba[(row * p.width + x) * 4 + 3] == 0) bits[x / 8] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
        v.insert(v.end(), bits.begin(), bits.end());
    }
    return v;
}

}  // namespace

std::vector<std::uint8_t> encode_png(const Picture& p) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) throw std::runtime_error("png: out of memory");
    // Without an error handler of ours, libpng reports errors by jumping back to this point, so it
    // has to be set before the calls that write. The error then leaves as an exception.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("png: encoding failed");
    }
    png_set_write_fn(png, &out, png_write_to_vector, nullptr);
    png_set_IHDR(png, info, p.width, p.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (std::uint32_t y = 0; y < p.height; ++y)
        png_write_row(png, const_cast<png_bytep>(&p.rgba[static_cast<std::size_t>(y) * p.width * 4]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<std::uint8_t> encode_jpeg(const Picture& p, int quality) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    // A null buffer makes libjpeg allocate one itself. Pointer and size are final only after
    // jpeg_finish_compress.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = p.width;
    cinfo.image_height = p.height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set before, and quality and coding
    // options after, or they would be overwritten.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // Computes Huffman tables for this picture instead of the standard ones: a smaller file with
    // the same pixels, at the price of another pass.
    cinfo.optimize_coding = TRUE;
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(p.width) * 3);
    // libjpeg advances next_scanline itself with each row written.
    while (cinfo.next_scanline < cinfo.image_height) {
        const std::uint8_t* s = &p.rgba[static_cast<std::size_t>(cinfo.next_scanline) * p.width * 4];
        // Alpha is dropped without blending, so the picture should be opaque.
        for (std::uint32_t x = 0; x < p.width; ++x) std::memcpy(&row[x * 3], &s[x * 4], 3);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<std::uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    // The buffer came from malloc inside libjpeg, and destroying the compressor does not release
    // it.
    std::free(buffer);
    return out;
}

std::vector<std::uint8_t> encode_webp(const Picture& p, float quality) {
    std::uint8_t* data = nullptr;
    const std::size_t size = WebPEncodeRGBA(p.rgba.data(), static_cast<int>(p.width), static_cast<int>(p.height),
                                            static_cast<int>(p.width * 4), quality, &data);
    // libwebp signals failure by a size of zero.
    if (size == 0) throw std::runtime_error("webp: encoding failed");
    std::vector<std::uint8_t> out(data, data + size);
    WebPFree(data);
    return out;
}

std::vector<std::uint8_t> encode_ico(std::span<const Picture> sizes) {
    std::vector<std::vector<std::uint8_t>> images;
    // Encoded first, because the directory written below needs each image's length.
    for (const Picture& p : sizes) images.push_back(p.width >= 256 ? encode_png(p) : icon_bitmap(p));
    std::vector<std::uint8_t> v;
    // The directory's head: a reserved zero, type 1 for icons, and the number of images.
    put16(v, 0);
    put16(v, 1);
    put16(v, static_cast<std::uint32_t>(sizes.size()));
    // Image data starts after the 6-byte head and 16 bytes per entry, so at 134 for eight images.
    // Each entry then moves the offset on by its image's length.
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        // The field is one byte wide, and 0 stands for 256.
        v.push_back(static_cast<std::uint8_t>(sizes[i].width >= 256 ? 0 : sizes[i].width));
        v.push_back(static_cast<std::uint8_t>(sizes[i].height >= 256 ? 0 : sizes[i].height));
        v.push_back(0);
        v.push_back(0);
        put16(v, 1);
        put16(v, 32);
        put32(v, static_cast<std::uint32_t>(images[i].size()));
        put32(v, offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    // Must keep the order of the entries, as their offsets were added up in it.
    for (const auto& image : images) v.insert(v.end(), image.begin(), image.end());
    return v;
}

Picture downscale(const Picture& p, std::uint32_t width, std::uint32_t height) {
    Picture out{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    // Source pixels per output pixel. Going from 5 to 2 wide gives 2.5, so output pixel 0 takes
    // source pixels 0 and 1 whole and half of pixel 2, and output pixel 1 takes the other half.
    const double sx = static_cast<double>(p.width) / width, sy = static_cast<double>(p.height) / height;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            // Area average over the source rectangle, with partial edge pixels weighted.
            const double x0 = x * sx, x1 = (x + 1) * sx, y0 = y * sy, y1 = (y + 1) * sy;
            double sum[4] = {0, 0, 0, 0}, total = 0;
            for (std::uint32_t j = static_cast<std::uint32_t>(y0); j < std::min<double>(std::ceil(y1), p.height); ++j) {
                const double wy = std::min<double>(j + 1, y1) - std::max<double>(j, y0);
                for (std::uint32_t i = static_cast<std::uint32_t>(x0); i < std::min<double>(std::ceil(x1), p.width); ++i) {
                    const double w = wy * (std::min<double>(i + 1, x1) - std::max<double>(i, x0));
                    const std::uint8_t* s = &p.rgba[(static_cast<std::size_t>(j) * p.width + i) * 4];
                    // Colours weighted by alpha, so transparent pixels do not darken edges.
                    const double a = s[3] / 255.0;
                    for (int c = 0; c < 3; ++c) sum[c] += w * a * s[c];
                    sum[3] += w * s[3];
                    total += w;
                }
            }
            std::uint8_t* d = &out.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            // Mean alpha from 0 to 255. Colours are divided by it again: half opaque 200 and half
            // transparent gives a mean of 100 at half alpha, so 200 comes back. Zero alpha yields
            // black instead of a division by zero.
            const double alpha = sum[3] / total;
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<std::uint8_t>(alpha > 0 ? std::min(255.0, sum[c] / total / (alpha / 255.0) + 0.5) : 0);
            d[3] = static_cast<std::uint8_t>(std::min(255.0, alpha + 0.5));
        }
    return out;
}

Picture crop_to(const Picture& p, std::uint32_t width, std::uint32_t height) {
    const double want = static_cast<double>(width) / height, have = static_cast<double>(p.width) / p.height;
    std::uint32_t cw = p.width, ch = p.height;
    // Only one side is cut. 1600 by 900 to 4:3 is too wide, so it becomes 1200 by 900 with 200
    // pixels off each side.
    if (have > want) cw = static_cast<std::uint32_t>(std::lround(p.height * want));
    else ch = static_cast<std::uint32_t>(std::lround(p.width / want));
    Picture crop{cw, ch, std::vector<std::uint8_t>(static_cast<std::size_t>(cw) * ch * 4)};
    const std::uint32_t ox = (p.width - cw) / 2, oy = (p.height - ch) / 2;
    for (std::uint32_t y = 0; y < ch; ++y)
        std::memcpy(&crop.rgba[static_cast<std::size_t>(y) * cw * 4],
                    &p.rgba[(static_cast<std::size_t>(y + oy) * p.width + ox) * 4], static_cast<std::size_t>(cw) * 4);
    return downscale(crop, width, height);
}

void write_bytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::filesystem::create_directories(path.parent_path());
    // The temporary file lies beside the target, so the rename stays within one file system and
    // replaces an old file in one step.
    auto temp = path;
    temp += ".tmp";
    {
        // The inner block closes the stream before the rename, so buffered bytes are written out
        // and the file is no longer open when it moves.
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!f) throw std::runtime_error("cannot write " + temp.string());
    }
    std::filesystem::rename(temp, path);
}

}  // namespace assets
