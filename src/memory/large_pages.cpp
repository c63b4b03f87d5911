// The program's replacement of the global operator new and operator delete:
// blocks of 8 MB and more (in practice the editing component's document
// buffers) are mapped on their own, aligned to 2 MB and advised to use large
// pages. A new document of 50 MB then takes a few dozen page faults instead of
// some thirteen thousand, which on a virtual machine cost more than reading and
// converting the whole file. Smaller blocks, and every block when the system
// has no large pages, come from malloc as before.
//
// Every form of new (plain, array, nothrow, aligned) takes its block from
// take(), and every form of delete gives it back through give(), which tells
// a mapped block from malloc's by the table of mapped blocks: a block is never
// handed to another allocator than the one it came from. The table takes no
// lock: each entry is claimed and released by one atomic exchange, so a fork
// from any thread leaves the child nothing held.
#include "memory/large_pages.h"

#if TAGLOOM_LARGE_PAGES
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

namespace {
constexpr std::size_t LargePage = std::size_t(2) << 20;
// The block handed out starts this far into its first large page, so that the
// pointers of large blocks are told from malloc's by their address alone; it
// is also the largest alignment a mapped block offers.
constexpr std::size_t Offset = 64;
constexpr int MaxBlocks = 64;

// A mapped block; start 0 marks a free entry. Starts are mapping addresses,
// so no two entries in use ever hold the same one.
struct Block {
    std::atomic<std::uintptr_t> start{0};
    std::atomic<std::size_t> length{0};
};

static_assert(std::atomic<std::uintptr_t>::is_always_lock_free && std::atomic<std::size_t>::is_always_lock_free,
              "the table of blocks must not take a lock, which a fork could leave held");
Block blocks[MaxBlocks];

enum Availability : int { Unknown, Available, Unavailable };
std::atomic<int> availability{Unknown};

// Whether the system gives large pages to memory advised to use them; read
// without allocating, as operator new must.
bool largePagesAvailable()
{
    int known = availability.load(std::memory_order_relaxed);
    if (known == Unknown) {
        char setting[128] = {};
        const int file = open("/sys/kernel/mm/transparent_hugepage/enabled", O_RDONLY | O_CLOEXEC);
        const ssize_t length = file >= 0 ? read(file, setting, sizeof setting - 1) : -1;
        if (file >= 0)
            close(file);
        known = length > 0 && !std::strstr(setting, "[never]") ? Available : Unavailable;
        availability.store(known, std::memory_order_relaxed);
    }
    return known == Available;
}

void *mapLargeBlock(std::size_t size)
{
    if (size > SIZE_MAX - Offset - 2 * LargePage || !largePagesAvailable())
        return nullptr;
    const std::size_t length = (size + Offset + LargePage - 1) / LargePage * LargePage;
    // Mapped with a large page to spare, then trimmed to a 2 MB boundary.
    void *mapped = mmap(nullptr, length + LargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const auto base = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t start = (base + LargePage - 1) & ~(LargePage - 1);
    if (start > base)
        munmap(mapped, start - base);
    if (const std::size_t tail = base + length + LargePage - (start + length))
        munmap(reinterpret_cast<void *>(start + length), tail);
    if (madvise(reinterpret_cast<void *>(start), length, MADV_HUGEPAGE) != 0) {
        // A kernel without large pages: plain malloc from now on.
        availability.store(Unavailable, std::memory_order_relaxed);
        munmap(reinterpret_cast<void *>(start), length);
        return nullptr;
    }
    for (Block &block : blocks) {
        std::uintptr_t free = 0;
        if (block.start.load(std::memory_order_relaxed) == 0
            && block.start.compare_exchange_strong(free, start, std::memory_order_acq_rel)) {
            // Read only by the delete of this block, which the program orders after this new.
            block.length.store(length, std::memory_order_release);
            return reinterpret_cast<void *>(start + Offset);
        }
    }
    munmap(reinterpret_cast<void *>(start), length);
    return nullptr;
}

bool unmapLargeBlock(void *pointer)
{
    const auto address = reinterpret_cast<std::uintptr_t>(pointer);
    if ((address & (LargePage - 1)) != Offset)
        return false;
    const std::uintptr_t start = address - Offset;
    for (Block &block : blocks) {
        if (block.start.load(std::memory_order_acquire) != start)
            continue;
        // The length first: once the entry is free, another block may take it.
        const std::size_t length = block.length.load(std::memory_order_acquire);
        block.start.store(0, std::memory_order_release);
        munmap(reinterpret_cast<void *>(start), length);
        return true;
    }
    return false;
}

// A block from malloc, or from aligned_alloc when it must be aligned beyond
// what malloc guarantees; both are given back with free.
void *allocate(std::size_t size, std::size_t alignment)
{
    if (size == 0)
        size = 1;
    if (alignment <= __STDCPP_DEFAULT_NEW_ALIGNMENT__)
        return std::malloc(size);
    // aligned_alloc wants a size that is a multiple of the alignment.
    if (size > SIZE_MAX - alignment)
        return nullptr;
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

// A block of the size and alignment. When memory runs out, the new handler
// is called until it gives some or there is none; then the throwing forms
// throw bad_alloc (or what the handler threw) and the others give nullptr.
template <bool Nothrow>
void *take(std::size_t size, std::size_t alignment) noexcept(Nothrow)
{
    if (size >= LargePages::Threshold && alignment <= Offset) {
        if (void *block = mapLargeBlock(size))
            return block;
    }
    for (;;) {
        if (void *block = allocate(size, alignment))
            return block;
        const std::new_handler handler = std::get_new_handler();
        if constexpr (Nothrow) {
            if (!handler)
                return nullptr;
            try {
                handler();
            } catch (...) {
                return nullptr;
            }
        } else {
            if (!handler)
                throw std::bad_alloc();
            handler();
        }
    }
}

void give(void *pointer) noexcept
{
    if (pointer && !unmapLargeBlock(pointer))
        std::free(pointer);
}

constexpr std::size_t Plain = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
} // namespace

void *operator new(std::size_t size) { return take<false>(size, Plain); }
void *operator new[](std::size_t size) { return take<false>(size, Plain); }
void *operator new(std::size_t size, const std::nothrow_t &) noexcept { return take<true>(size, Plain); }
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept { return take<true>(size, Plain); }
void *operator new(std::size_t size, std::align_val_t alignment) { return take<false>(size, std::size_t(alignment)); }
void *operator new[](std::size_t size, std::align_val_t alignment) { return take<false>(size, std::size_t(alignment)); }
void *operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t &) noexcept
{
    return take<true>(size, std::size_t(alignment));
}
void *operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t &) noexcept
{
    return take<true>(size, std::size_t(alignment));
}

void operator delete(void *pointer) noexcept { give(pointer); }
void operator delete[](void *pointer) noexcept { give(pointer); }
void operator delete(void *pointer, std::size_t) noexcept { give(pointer); }
void operator delete[](void *pointer, std::size_t) noexcept { give(pointer); }
void operator delete(void *pointer, const std::nothrow_t &) noexcept { give(pointer); }
void operator delete[](void *pointer, const std::nothrow_t &) noexcept { give(pointer); }
void operator delete(void *pointer, std::align_val_t) noexcept { give(pointer); }
void operator delete[](void *pointer, std::align_val_t) noexcept { give(pointer); }
void operator delete(void *pointer, std::size_t, std::align_val_t) noexcept { give(pointer); }
void operator delete[](void *pointer, std::size_t, std::align_val_t) noexcept { give(pointer); }
void operator delete(void *pointer, std::align_val_t, const std::nothrow_t &) noexcept { give(pointer); }
void operator delete[](void *pointer, std::align_val_t, const std::nothrow_t &) noexcept { give(pointer); }
#endif
