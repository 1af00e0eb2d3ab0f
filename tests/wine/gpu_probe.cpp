// Draws test meshes with the overlay's real Direct3D 11 pipeline (the Gpu, draw_mesh and the
// 4-sample resolve) into an off-screen target, reads the pictures back and checks them: a
// few exact cases, and a picture of shapes compared pixel by pixel with the software
// rasteriser's picture of the same mesh. Prints one "ok <what>" or "FAIL <what>: <detail>"
// line per check and writes the pictures as PAM files into the folder given as the first
// argument. Exits with the failure count.
#include <windows.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "base/mesh.h"
#include "base/random.h"
#include "probe_checks.h"
#include "sim/raster.h"
#include "win32/gpu.h"
#include "worlds/verdel/row.h"

using namespace tx;

namespace {

// A resolved picture: premultiplied B, G, R, A bytes, rows top to bottom.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> bgra;
    const std::uint8_t* at(int x, int y) const { return &bgra[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

std::string pixel_text(const Picture& p, int x, int y) {
    const std::uint8_t* c = p.at(x, y);
    char text[64];
    std::snprintf(text, sizeof(text), "(%d, %d) is r %d g %d b %d a %d", x, y, c[2], c[1], c[0], c[3]);
    return text;
}

// One draw through the pipeline: clear, upload, draw, resolve and read back.
class Bench {
public:
    Bench(Gpu& gpu, int width, int height) : gpu_(gpu) {
        ok_ = SUCCEEDED(create_render_target(gpu, width, height, target_)) &&
              SUCCEEDED(create_read_back(gpu, width, height, read_));
    }
    bool ok() const { return ok_; }
    VertexStore& store() { return store_; }

    bool draw(std::span<const Vertex> mesh, float scale, Picture& out, std::span<const Vertex> over = {}) {
        if (FAILED(draw_mesh(gpu_, target_, store_, mesh, over, scale))) return false;
        out.width = target_.width;
        out.height = target_.height;
        out.bgra.resize(static_cast<std::size_t>(out.width) * out.height * 4);
        return SUCCEEDED(read_back_rows(gpu_, target_, read_, [&out](std::int32_t y, const std::uint8_t* row) {
            std::copy(row, row + out.width * 4, out.bgra.begin() + static_cast<std::ptrdiff_t>(y) * out.width * 4);
        }));
    }

private:
    Gpu& gpu_;
    bool ok_ = false;
    RenderTarget target_;
    VertexStore store_;
    ReadBack read_;
};

void write_pam(const std::wstring& folder, const wchar_t* name, const Picture& p) {
    FILE* f = _wfopen((folder + L"\\" + name).c_str(), L"wb");
    if (f == nullptr) return;
    std::fprintf(f, "P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n", p.width, p.height);
    for (std::size_t i = 0; i < p.bgra.size(); i += 4) {
        const std::uint8_t rgba[4] = {p.bgra[i + 2], p.bgra[i + 1], p.bgra[i], p.bgra[i + 3]};
        std::fwrite(rgba, 1, 4, f);
    }
    std::fclose(f);
}

// The rasteriser's picture in the GPU's byte order.
Picture from_rgba(const std::vector<std::uint8_t>& rgba, int width, int height) {
    Picture p{width, height, rgba};
    for (std::size_t i = 0; i < p.bgra.size(); i += 4) std::swap(p.bgra[i], p.bgra[i + 2]);
    return p;
}

Vertex v(float x, float y, Rgba c) { return Vertex{x, y, c.r, c.g, c.b, c.a}; }
void quad(std::vector<Vertex>& m, float x0, float y0, float x1, float y1, Rgba c) {
    m.insert(m.end(), {v(x0, y0, c), v(x1, y0, c), v(x1, y1, c), v(x0, y0, c), v(x1, y1, c), v(x0, y1, c)});
}

bool within(int value, int expected, int tolerance) { return std::abs(value - expected) <= tolerance; }

bool rgba_near(const Picture& p, int x, int y, int r, int g, int b, int a, int tolerance = 2) {
    const std::uint8_t* c = p.at(x, y);
    return within(c[2], r, tolerance) && within(c[1], g, tolerance) && within(c[0], b, tolerance) && within(c[3], a, tolerance);
}

constexpr Rgba RED{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Rgba HALF_BLUE{0.0f, 0.0f, 0.5f, 0.5f};  // premultiplied: blue at half opacity
constexpr Rgba WHITE{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring folder = argc > 1 ? argv[1] : L".";

    std::string errors;
    Com<ID3DBlob> code;
    const HRESULT broken = compile_hlsl("float4 ps_main() : SV_TARGET { return undefined_name; }", "broken.hlsl",
                                        "ps_main", "ps_4_0", code, errors);
    probe::report(FAILED(broken) && errors.find("broken.hlsl") != std::string::npos,
          "a shader that does not compile fails with the compiler's text under the source name", errors);

    Gpu gpu;
    const HRESULT made = Gpu::create(shader_names_for(verdel::ROW), gpu);
    char hr_text[32];
    std::snprintf(hr_text, sizeof(hr_text), "0x%08lx", static_cast<unsigned long>(made));
    probe::report(SUCCEEDED(made), "the Gpu is made with the overlay shaders compiled at run time", hr_text);
    if (FAILED(made)) return probe::failures;
    probe::report(!gpu.lost(), "a new device is not lost");

    constexpr int W = 64, H = 48;
    Bench bench(gpu, W, H);
    probe::report(bench.ok(), "a 4-sample B8G8R8A8 target, its resolve and read-back textures are made");
    if (!bench.ok()) return probe::failures;
    Picture pic;

    // A diagonal through pixel corners: the pixels it crosses resolve to half coverage.
    {
        std::vector<Vertex> mesh = {v(0, 0, WHITE), v(W, 0, WHITE), v(0, W, WHITE)};
        probe::report(bench.draw(mesh, 1.0f, pic), "draw the diagonal");
        write_pam(folder, L"diagonal.pam", pic);
        bool half = true, inside = true, outside = true;
        for (int y = 0; y < H; ++y) {
            const int x = W - 1 - y;  // the pixel the line x + y = W crosses corner to corner
            half = half && rgba_near(pic, x, y, 128, 128, 128, 128, 2);
            if (x > 0) inside = inside && rgba_near(pic, x - 1, y, 255, 255, 255, 255, 0);
            if (x + 1 < W) outside = outside && rgba_near(pic, x + 1, y, 0, 0, 0, 0, 0);
        }
        probe::report(half, "a diagonal edge resolves to half coverage", pixel_text(pic, W - 1, 0));
        probe::report(inside && outside, "pixels on either side of the edge are fully in or out", pixel_text(pic, W - 2, 0));
    }

    // Premultiplied blending: half-transparent blue over opaque red, and over nothing; a
    // vertex of alpha 0 with a colour adds light; both windings draw.
    {
        std::vector<Vertex> mesh;
        quad(mesh, 0, 0, 32, 48, RED);
        mesh.insert(mesh.end(), {v(16, 0, HALF_BLUE), v(16, 48, HALF_BLUE), v(48, 0, HALF_BLUE)});  // one winding
        mesh.insert(mesh.end(), {v(16, 48, HALF_BLUE), v(48, 0, HALF_BLUE), v(48, 48, HALF_BLUE)});  // the other
        quad(mesh, 52, 0, 64, 48, Rgba{0.0f, 0.25f, 0.0f, 0.0f});
        quad(mesh, 56, 0, 64, 48, Rgba{0.0f, 0.25f, 0.0f, 0.0f});
        probe::report(bench.draw(mesh, 1.0f, pic), "draw the blending mesh");
        write_pam(folder, L"blend.pam", pic);
        probe::report(rgba_near(pic, 8, 20, 255, 0, 0, 255), "opaque red", pixel_text(pic, 8, 20));
        probe::report(rgba_near(pic, 24, 20, 128, 0, 128, 255), "half blue over red: source plus (1 - source alpha) destination",
              pixel_text(pic, 24, 20));
        probe::report(rgba_near(pic, 40, 10, 0, 0, 128, 128) && rgba_near(pic, 40, 40, 0, 0, 128, 128),
              "half blue over nothing, in both windings", pixel_text(pic, 40, 40));
        probe::report(rgba_near(pic, 54, 20, 0, 64, 0, 0) && rgba_near(pic, 60, 20, 0, 128, 0, 0),
              "a colour with alpha 0 adds light and leaves the alpha", pixel_text(pic, 60, 20));
        probe::report(rgba_near(pic, 50, 20, 0, 0, 0, 0, 0), "uncovered pixels stay transparent", pixel_text(pic, 50, 20));
    }

    // The viewport maps DIPs by the scale: (0, 0) is the top-left corner and the size in DIPs
    // the bottom-right one. A 1-pixel square at the origin and one at the far corner.
    {
        const float scale = 1.5f;
        const float px = 1.0f / scale;
        std::vector<Vertex> mesh;
        quad(mesh, 0, 0, px, px, WHITE);
        quad(mesh, W / scale - px, H / scale - px, W / scale, H / scale, WHITE);
        probe::report(bench.draw(mesh, scale, pic), "draw at scale 1.5");
        write_pam(folder, L"scale.pam", pic);
        probe::report(rgba_near(pic, 0, 0, 255, 255, 255, 255) && rgba_near(pic, 1, 0, 0, 0, 0, 0) &&
                  rgba_near(pic, 0, 1, 0, 0, 0, 0),
              "DIP (0, 0) is the top-left pixel corner at scale 1.5", pixel_text(pic, 1, 0));
        probe::report(rgba_near(pic, W - 1, H - 1, 255, 255, 255, 255) && rgba_near(pic, W - 2, H - 1, 0, 0, 0, 0),
              "the monitor's size in DIPs is the bottom-right pixel corner", pixel_text(pic, W - 2, H - 1));
    }

    // The world's mesh and the carried mesh over it go up in one upload.
    {
        std::vector<Vertex> mesh, carried;
        quad(mesh, 0, 0, 64, 48, RED);
        quad(carried, 0, 0, 32, 48, HALF_BLUE);
        probe::report(bench.draw(mesh, 1.0f, pic, carried) && rgba_near(pic, 10, 10, 128, 0, 128, 255) &&
                  rgba_near(pic, 40, 10, 255, 0, 0, 255),
              "the carried mesh is drawn over the world's mesh", pixel_text(pic, 10, 10));
    }

    // An empty list clears a drawn picture to transparent.
    {
        bool clear = bench.draw({}, 1.0f, pic);
        for (std::uint8_t byte : pic.bgra) clear = clear && byte == 0;
        probe::report(clear, "an empty mesh clears the target to fully transparent");
    }

    // The vertex buffer grows by the renderer's rule on the real device.
    {
        const auto sized = [&](std::size_t count) {
            std::vector<Vertex> mesh(count, v(0, 0, RED));
            return bench.draw(mesh, 1.0f, pic) ? bench.store().capacity : 0;
        };
        // The empty frame before made no buffer; the store still holds the earlier one.
        const std::uint64_t first = bench.store().capacity;
        const std::uint64_t a = sized(2730), b = sized(2731), c = sized(1000);
        char text[96];
        std::snprintf(text, sizeof(text), "%llu %llu %llu %llu", static_cast<unsigned long long>(first),
                      static_cast<unsigned long long>(a), static_cast<unsigned long long>(b),
                      static_cast<unsigned long long>(c));
        probe::report(first == 65536 && a == 65536 && b == 131088 && c == 131088,
              "the vertex buffer is reused while the mesh fits and doubles the need when it grows", text);
    }

    // The same mesh through Direct3D and through the software rasteriser, at a scale that
    // puts edges between sample positions and on them: discs, ellipses and segments with ink
    // outlines, translucent overlaps, light-adding glows, colour gradients, slivers, shared
    // edges, both windings and triangles reaching past the target.
    {
        constexpr int CW = 240, CH = 160;
        constexpr float scale = 1.25f;
        Mesh m;
        push_disc(m, 2.0f, 40.0f, 40.0f, 24.0f, Rgba{0.9f, 0.6f, 0.1f, 1.0f}, Rgba{0.5f, 0.2f, 0.0f, 1.0f}, 24);
        push_disc(m, 0.0f, 40.0f, 40.0f, 24.0f, Rgba{0.9f, 0.6f, 0.1f, 1.0f}, Rgba{0.5f, 0.2f, 0.0f, 1.0f}, 24);
        push_ellipse(m, 1.5f, 110.0f, 50.0f, 30.0f, 12.0f, 0.6f, Rgba{0.2f, 0.5f, 0.9f, 1.0f}, 20);
        push_ellipse(m, 0.0f, 110.0f, 50.0f, 30.0f, 12.0f, 0.6f, Rgba{0.2f, 0.5f, 0.9f, 1.0f}, 20);
        push_segment(m, 0.0f, 10.0f, 100.0f, 180.0f, 90.0f, 3.0f, Rgba{0.0f, 0.3f, 0.0f, 0.6f});
        push_tapered_segment(m, 0.0f, 150.0f, 10.0f, 170.0f, 120.0f, 8.0f, 0.5f, Rgba{0.6f, 0.0f, 0.3f, 0.6f},
                             Rgba{0.1f, 0.1f, 0.4f, 0.5f});
        push_disc(m, 0.0f, 140.0f, 100.0f, 20.0f, Rgba{0.3f, 0.3f, 0.0f, 0.0f}, Rgba{0.0f, 0.0f, 0.0f, 0.0f}, 16);
        std::vector<Vertex> extra;
        quad(extra, 60.5f, 90.3f, 100.2f, 120.8f, HALF_BLUE);  // two triangles sharing a diagonal
        extra.insert(extra.end(), {v(70, 70, Rgba{1, 0, 0, 1}), v(95, 105, Rgba{0, 1, 0, 1}), v(60, 110, Rgba{0, 0, 1, 1})});
        extra.insert(extra.end(), {v(120, 60, WHITE), v(121, 125, WHITE), v(122, 60, WHITE)});  // a sliver
        extra.insert(extra.end(), {v(-50, 110, Rgba{0.4f, 0.0f, 0.0f, 0.4f}), v(400, 128, Rgba{0.4f, 0.0f, 0.0f, 0.4f}),
                                   v(-50, 140, Rgba{0.0f, 0.0f, 0.4f, 0.4f})});  // past both sides
        std::uint64_t rng = rng_seed(8);
        for (int i = 0; i < 40; ++i) {  // small translucent confetti in both windings
            const float x = 8.0f + rng_next_f32(rng) * 170.0f, y = 8.0f + rng_next_f32(rng) * 110.0f;
            const Rgba c{rng_next_f32(rng) * 0.5f, rng_next_f32(rng) * 0.5f, rng_next_f32(rng) * 0.5f, 0.5f};
            extra.insert(extra.end(), {v(x, y, c), v(x + rng_next_f32(rng) * 9.0f, y + 4.0f, c),
                                       v(x - 3.0f, y + rng_next_f32(rng) * 9.0f, c)});
        }
        m.vertices.append(extra);

        Bench big(gpu, CW, CH);
        Picture d3d;
        probe::report(big.ok() && big.draw(m.vertices, scale, d3d), "draw the comparison mesh");
        const Picture soft = from_rgba(sim::rasterize_rgba8(m.vertices, CW, CH, scale), CW, CH);
        write_pam(folder, L"compare-d3d.pam", d3d);
        write_pam(folder, L"compare-raster.pam", soft);
        Picture diff{CW, CH, std::vector<std::uint8_t>(d3d.bgra.size(), 0)};
        int worst = 0, over_small = 0, covered = 0;
        for (std::size_t i = 0; i < d3d.bgra.size() && d3d.bgra.size() == soft.bgra.size(); i += 4) {
            int pixel_worst = 0;
            for (int k = 0; k < 4; ++k) pixel_worst = std::max(pixel_worst, std::abs(d3d.bgra[i + k] - soft.bgra[i + k]));
            worst = std::max(worst, pixel_worst);
            if (pixel_worst > 3) ++over_small;
            if (soft.bgra[i + 3] != 0 || soft.bgra[i + 1] != 0) ++covered;
            diff.bgra[i + 2] = diff.bgra[i + 3] = static_cast<std::uint8_t>(std::min(255, pixel_worst * 4));
        }
        write_pam(folder, L"compare-diff.pam", diff);
        char text[128];
        std::snprintf(text, sizeof(text), "largest channel difference %d, %d of %d pixels differ by more than 3",
                      worst, over_small, CW * CH);
        // Rounding of the colour arithmetic moves a channel by a step or two; a sample
        // decided differently on an edge moves a pixel by a quarter (64) and would show here.
        probe::report(d3d.bgra.size() == soft.bgra.size() && worst <= 3,
              "the Direct3D picture matches the software rasteriser's pixel for pixel within 3 of 255", text);
        probe::report(covered > CW * CH / 4, "the comparison mesh covers a good part of the picture");
    }

    return probe::failures;
}
