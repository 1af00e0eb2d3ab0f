// The painter as the Windows build runs it: each reference picture painted again on 1 and on
// 4 threads, which must match byte for byte, and compared with the reference that the native
// build painted (the C libraries differ, so within a tolerance). Prints one line per picture:
// "<name> ok" or "<name> <what differs>".
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "painter/painter.h"

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    const std::wstring folder = argv[1];
    struct Ref {
        const char* name;
        std::uint8_t scene;
        float hour, level;
    } refs[] = {{"verdel-noon", 0, 12.0f, 0.0f},     {"cindral-night", 1, 23.0f, 0.0f}, {"fernith-dusk", 2, 18.4f, 0.0f},
                {"snowleaf-winter", 3, 12.0f, 1.0f}, {"snowleaf-autumn", 3, 6.6f, 0.0f}, {"dustmere-noon", 4, 12.0f, 0.0f},
                {"petalune-night", 5, 23.0f, 0.0f}};
    constexpr std::uint64_t W = 96, H = 54;
    for (const Ref& r : refs) {
        std::vector<std::uint8_t> one(W * H * 4), four(W * H * 4);
        const bool ok1 = tx::paint_scene(r.scene, W, H, r.hour, r.level, one, 1);
        const bool ok4 = tx::paint_scene(r.scene, W, H, r.hour, r.level, four, 4);
        if (!ok1 || !ok4 || one != four) {
            std::printf("%s threads differ\n", r.name);
            continue;
        }
        const std::filesystem::path file =
            std::filesystem::path(folder) / (std::string(r.name) + ".ppm");
        std::ifstream f(file, std::ios::binary);
        std::string magic;
        std::uint64_t w = 0, h = 0, max = 0;
        f >> magic >> w >> h >> max;
        f.get();
        std::vector<std::uint8_t> want(W * H * 3);
        f.read(reinterpret_cast<char*>(want.data()), static_cast<std::streamsize>(want.size()));
        if (!f || magic != "P6" || w != W || h != H) {
            std::printf("%s no reference\n", r.name);
            continue;
        }
        double total = 0.0;
        std::size_t far_off = 0;
        for (std::size_t i = 0, j = 0; i < one.size(); i += 4)
            for (int c = 0; c < 3; ++c, ++j) {
                const int d = std::abs(int(one[i + c]) - int(want[j]));
                total += d;
                if (d > 24) ++far_off;
            }
        const double mean = total / static_cast<double>(want.size());
        if (mean < 1.5 && far_off < want.size() / 100) std::printf("%s ok\n", r.name);
        else std::printf("%s mean %.2f, %zu far off\n", r.name, mean, far_off);
    }
    return 0;
}
