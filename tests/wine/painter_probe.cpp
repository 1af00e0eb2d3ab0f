// The painter as the Windows build runs it: each reference picture painted again on 1 and on
// 4 threads, which must match byte for byte, and compared with the reference that the native
// build painted. Prints one line per picture: "<name> ok" or "<name> <what differs>".
#include <cstdio>
#include <vector>

#include "../painter_references.h"
#include "painter/painter.h"

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    using namespace painter_refs;
    const std::filesystem::path folder = argv[1];
    for (const Reference& r : REFERENCES) {
        std::vector<std::uint8_t> one(WIDTH * HEIGHT * 4), four(WIDTH * HEIGHT * 4), want;
        const bool ok1 = tx::paint_scene(r.scene, WIDTH, HEIGHT, r.hour, r.level, one, 1);
        const bool ok4 = tx::paint_scene(r.scene, WIDTH, HEIGHT, r.hour, r.level, four, 4);
        if (!ok1 || !ok4 || one != four) {
            std::printf("%s threads differ\n", r.name);
        } else if (!read_ppm(folder / (std::string(r.name) + ".ppm"), want)) {
            std::printf("%s no reference\n", r.name);
        } else {
            const Difference d = compare(one, want);
            if (d.close()) std::printf("%s ok\n", r.name);
            else std::printf("%s mean %.2f, %zu far off\n", r.name, d.mean, d.far_off);
        }
    }
    return 0;
}
