#include "worlds/verdel/world.h"

namespace verdel {

std::vector<std::uint8_t> World::save_garden() const { return {}; }
bool World::load_garden(std::span<const std::uint8_t>) { return false; }
std::error_code write_garden_file(const World&, const std::filesystem::path&) { return {}; }

}  // namespace verdel
