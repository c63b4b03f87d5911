#pragma once

// The program replaces the global operator new and delete only where no
// sanitizer keeps its own: the address, memory and thread sanitizers track
// every block through theirs, and a replacement would hide blocks from them.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TAGLOOM_LARGE_PAGES 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer) \
    || __has_feature(hwaddress_sanitizer)
#define TAGLOOM_LARGE_PAGES 0
#endif
#endif
#ifndef TAGLOOM_LARGE_PAGES
#define TAGLOOM_LARGE_PAGES 1
#endif

namespace LargePages {
// Blocks of this many bytes and more are mapped on their own.
inline constexpr unsigned long Threshold = 8UL << 20;
} // namespace LargePages
