// The benchmark program's own heap (heap.cpp replaces operator new and delete): every allocation
// is counted, for the benchmarks that show a steady frame allocates nothing; and a world can
// live in an image, a heap of its own in a fixed address range, so that its bytes can be
// written to a file and read back into the same range by a later run, every pointer in it
// valid again (world_image.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace heap {

// Allocations by operator new (every form) since the program began.
std::uint64_t allocations();

// While on, every allocation writes its call stack to stderr (to find what allocates).
void trace_allocations(bool on);

// The address range of the image: the same in every run of the program, away from where the
// system puts its own mappings.
inline constexpr std::uintptr_t IMAGE_BASE = 0x3a0000000000;
inline constexpr std::size_t IMAGE_RESERVE = std::size_t{1} << 30;

// Maps the range with an empty heap in it; false when something else holds it or an image is
// mapped already.
bool map_image();
// Maps the range with the bytes of an image written before (image_bytes); false as above, or
// when the bytes are not an image.
bool map_image(std::span<const std::uint8_t> bytes);
// The image from the range's start up to the end of the storage it ever gave out: what a
// later run maps back.
std::span<const std::uint8_t> image_bytes();
// Unmaps the range: everything in it is gone. Routing ends.
void unmap_image();
bool image_mapped();

// While routed, operator new takes storage from the image (blocks it gave back first). Delete of
// a block of the image gives it back to the image, routed or not.
void route_to_image(bool on);

// The one object the image is kept for (a World), noted in the image itself.
void* image_root();
void set_image_root(void* root);

}  // namespace heap
