// The program's replacement of the global operator new and operator delete:
// blocks of 8 MB and more (in practice the editing component's document
// buffers) are mapped on their own, aligned to 2 MB and advised to use large
// pages. A new document of 50 MB then takes a few dozen page faults instead of
// some thirteen thousand, which on a virtual machine cost more than reading and
// converting the whole file. Smaller blocks come from malloc as before.
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <sys/mman.h>

namespace {
constexpr std::size_t LargePage = std::size_t(2) << 20;
constexpr std::size_t Threshold = std::size_t(8) << 20;
// The block handed out starts this far into its first large page, so that the
// pointers of large blocks are told from malloc's by their address alone.
constexpr std::size_t Offset = 64;
constexpr int MaxBlocks = 64;

struct Block {
    std::uintptr_t start = 0; // of the mapping
    std::size_t length = 0;
};

std::mutex blocksMutex;
Block blocks[MaxBlocks];

void *mapLargeBlock(std::size_t size)
{
    if (size > SIZE_MAX - Offset - 2 * LargePage)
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
    madvise(reinterpret_cast<void *>(start), length, MADV_HUGEPAGE);
    {
        const std::lock_guard<std::mutex> lock(blocksMutex);
        for (Block &block : blocks) {
            if (block.start == 0) {
                block = {start, length};
                return reinterpret_cast<void *>(start + Offset);
            }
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
    Block found;
    {
        const std::lock_guard<std::mutex> lock(blocksMutex);
        for (Block &block : blocks) {
            if (block.start == address - Offset) {
                found = block;
                block = {};
                break;
            }
        }
    }
    if (found.start == 0)
        return false;
    munmap(reinterpret_cast<void *>(found.start), found.length);
    return true;
}
} // namespace

void *operator new(std::size_t size)
{
    if (size >= Threshold) {
        if (void *block = mapLargeBlock(size))
            return block;
    }
    for (;;) {
        if (void *block = std::malloc(size ? size : 1))
            return block;
        const std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}

void operator delete(void *pointer) noexcept
{
    if (pointer && !unmapLargeBlock(pointer))
        std::free(pointer);
}

void operator delete(void *pointer, std::size_t) noexcept
{
    operator delete(pointer);
}
