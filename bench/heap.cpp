// The benchmark program's operator new and delete (see heap.h). Everything outside an image
// goes to malloc and free as the standard library's own would.
#include "heap.h"

#include <execinfo.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace heap {
namespace {

// Replaces the program's global operator new and delete with versions that count each request and
// choose a heap for it. Every form of new ends in allocate, which takes storage from the image
// while routing is on and from malloc or aligned_alloc otherwise. Every form of delete ends in
// release, which decides by address alone, so a block can be given back whatever the routing is by
// then. An image has to be mapped before it is routed to, and its blocks released before
// unmap_image: after that their addresses would go to std::free.
std::atomic<std::uint64_t> counted{0};
bool mapped = false;
bool routed = false;
bool tracing = false;

// The image's heap: this record at the range's start, then blocks of 16 << k bytes (k the
// class), each after a 16-byte prefix holding its class, handed out upwards from `top` and
// kept on one free list per class once given back. A block of an alignment above 16 comes
// from the top and is never reused.
constexpr std::uint64_t IMAGE_MAGIC = 0x31504145484d4954ull;  // "TIMHEAP1"
constexpr std::uint32_t CLASSES = 40;
// One past the last class, so give_back can tell such a block from a reusable one by a single
// comparison.
constexpr std::uint32_t UNCLASSED = CLASSES;
struct ImageHeap {
    std::uint64_t magic = IMAGE_MAGIC;
    std::uint64_t top = 0;  // offset of the first byte never handed out
    std::uint64_t root = 0;
    std::uint64_t free[CLASSES] = {};  // offset of the first free block of the class, 0: none
};
constexpr std::uint64_t PREFIX = 16;

ImageHeap& image() { return *reinterpret_cast<ImageHeap*>(IMAGE_BASE); }
std::byte* at(std::uint64_t offset) { return reinterpret_cast<std::byte*>(IMAGE_BASE + offset); }

bool in_image(const void* p) {
    // The subtraction is unsigned: an address below the base, null included, wraps to a huge
    // value, so one comparison checks both ends.
    return mapped && reinterpret_cast<std::uintptr_t>(p) - IMAGE_BASE < IMAGE_RESERVE;
}

// Picks the smallest class that holds n (0 to 16 bytes give class 0, 17 gives class 1), then
// reuses a block or cuts a new one at the top. Null when no class or no room is left; it does not
// fall back to malloc.
void* take(std::size_t n, std::size_t align) {
    ImageHeap& h = image();
    std::uint32_t k = 0;
    while (k < CLASSES && (std::uint64_t{16} << k) < n) ++k;
    if (k == CLASSES) return nullptr;
    if (align <= 16 && h.free[k] != 0) {
        std::byte* block = at(h.free[k]);
        // A free block's first 8 bytes hold the offset of the next one, which becomes the list's
        // head.
        std::memcpy(&h.free[k], block, sizeof h.free[k]);
        return block;
    }
    const std::uint64_t a = align <= 16 ? 16 : align;
    // Leaves room for the prefix, then rounds up: with top 400 and alignment 64 the block starts
    // at 448, its prefix at 432.
    const std::uint64_t block = (h.top + PREFIX + a - 1) / a * a;
    const std::uint64_t size = std::uint64_t{16} << k;
    if (block + size > IMAGE_RESERVE) return nullptr;
    h.top = block + size;
    const std::uint32_t cls = align <= 16 ? k : UNCLASSED;
    std::memcpy(at(block - PREFIX), &cls, sizeof cls);
    return at(block);
}

void give_back(void* p) {
    std::uint32_t k = 0;
    std::memcpy(&k, static_cast<std::byte*>(p) - PREFIX, sizeof k);
    if (k >= CLASSES) return;
    ImageHeap& h = image();
    // The link overwrites the start of the block, which even the smallest class has room for. The
    // last block given back is the first reused.
    std::memcpy(p, &h.free[k], sizeof h.free[k]);
    h.free[k] = static_cast<std::uint64_t>(static_cast<std::byte*>(p) - at(0));
}

void note_stack() {
    tracing = false;  // backtrace itself may allocate
    void* frames[24];
    const int n = backtrace(frames, 24);
    static const char line[] = "--- allocation\n";
    (void)!write(2, line, sizeof line - 1);
    backtrace_symbols_fd(frames, n, 2);
    tracing = true;
}

void* allocate(std::size_t n, std::size_t align) {
    counted.fetch_add(1, std::memory_order_relaxed);
    if (tracing) note_stack();
    if (routed) return take(n, align);
    // malloc(0) may return null, which operator new would take for a failure, so an empty request
    // asks for one byte.
    if (align <= alignof(std::max_align_t)) return std::malloc(n == 0 ? 1 : n);
    // Rounds the size up to a multiple of the alignment for aligned_alloc: 100 bytes at 64 become
    // 128.
    const std::size_t rounded = (n + align - 1) / align * align;
    return std::aligned_alloc(align, rounded == 0 ? align : rounded);
}

void release(void* p) {
    if (p == nullptr) return;
    if (in_image(p)) {
        give_back(p);
    } else {
        std::free(p);
    }
}

bool map_range() {
    if (mapped) return false;
    // MAP_FIXED_NOREPLACE fails instead of replacing a mapping already there, and MAP_NORESERVE
    // sets no swap space aside for the whole gigabyte.
    void* p = mmap(reinterpret_cast<void*>(IMAGE_BASE), IMAGE_RESERVE, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED_NOREPLACE, -1, 0);
    if (p == MAP_FAILED) return false;
    if (reinterpret_cast<std::uintptr_t>(p) != IMAGE_BASE) {  // a kernel that took the address as a hint
        munmap(p, IMAGE_RESERVE);
        return false;
    }
    mapped = true;
    return true;
}

}  // namespace

std::uint64_t allocations() { return counted.load(std::memory_order_relaxed); }
void trace_allocations(bool on) { tracing = on; }

bool map_image() {
    if (!map_range()) return false;
    new (at(0)) ImageHeap{};
    // The record's 344 bytes round up to 352, so the first ordinary block starts at 368, after its
    // prefix.
    image().top = (sizeof(ImageHeap) + 15) / 16 * 16;
    return true;
}

bool map_image(std::span<const std::uint8_t> bytes) {
    ImageHeap h;
    if (bytes.size() < sizeof h) return false;
    std::memcpy(&h, bytes.data(), sizeof h);
    // map_range comes last, so bytes that fail a check leave nothing mapped. The size must equal
    // top exactly, as image_bytes cuts it there.
    if (h.magic != IMAGE_MAGIC || h.top != bytes.size() || h.top > IMAGE_RESERVE || !map_range()) return false;
    std::memcpy(at(0), bytes.data(), bytes.size());
    return true;
}

std::span<const std::uint8_t> image_bytes() {
    if (!mapped) return {};
    // A view, not a copy: it ends at the top of this moment and dies with the mapping.
    return {reinterpret_cast<const std::uint8_t*>(IMAGE_BASE), static_cast<std::size_t>(image().top)};
}

void unmap_image() {
    routed = false;
    if (!mapped) return;
    munmap(at(0), IMAGE_RESERVE);
    mapped = false;
}

bool image_mapped() { return mapped; }

// Without a mapped image the request is dropped, so map first and then route.
void route_to_image(bool on) { routed = on && mapped; }

void* image_root() { return mapped && image().root != 0 ? at(image().root) : nullptr; }
void set_image_root(void* root) {
    // A pointer outside the image, null included, leaves the root as it was.
    if (in_image(root)) image().root = static_cast<std::uint64_t>(static_cast<std::byte*>(root) - at(0));
}

}  // namespace heap

void* operator new(std::size_t n) {
    if (void* p = heap::allocate(n, 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    if (void* p = heap::allocate(n, 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, std::align_val_t a) {
    if (void* p = heap::allocate(n, static_cast<std::size_t>(a))) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) {
    if (void* p = heap::allocate(n, static_cast<std::size_t>(a))) return p;
    throw std::bad_alloc();
}
// The nothrow forms hand the null on to the caller instead of throwing.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return heap::allocate(n, 1); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return heap::allocate(n, 1); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return heap::allocate(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return heap::allocate(n, static_cast<std::size_t>(a));
}

// Size and alignment are ignored in all the forms below: the address tells the heap, and the
// prefix the class.
void operator delete(void* p) noexcept { heap::release(p); }
void operator delete[](void* p) noexcept { heap::release(p); }
void operator delete(void* p, std::size_t) noexcept { heap::release(p); }
void operator delete[](void* p, std::size_t) noexcept { heap::release(p); }
void operator delete(void* p, std::align_val_t) noexcept { heap::release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { heap::release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { heap::release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { heap::release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { heap::release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { heap::release(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { heap::release(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { heap::release(p); }
