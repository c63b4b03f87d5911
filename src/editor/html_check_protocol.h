#pragma once
#include <cstdint>

// What tagloom-html-check reads and writes. It reads a page as UTF-8 on its
// standard input and checks it with libtidy; on its standard output it writes
// one line per message, in the order tidy gives them:
//
//   <line> TAB <column> TAB <level> TAB <text> LF     level: E error, W warning, A access, I information
//
// then a last line "=" TAB <messages found> LF (more than it wrote when there
// were more than mostMessages). Lines and columns count from 1, a column in
// characters. A failure is a line "!" TAB <reason> LF and one of the exit codes.
namespace HtmlCheckProtocol {

// The limits the checker sets on itself before it reads the page: tidy takes
// time growing with the square of a page's nesting, and recurses into it.
constexpr std::uint64_t cpuSeconds = 60;
constexpr std::uint64_t addressSpaceBytes = std::uint64_t(3) << 30; // 3 GiB
constexpr std::uint64_t stackBytes = std::uint64_t(256) << 20;      // the stack tidy runs on
constexpr std::int64_t mostMessages = 10000;

enum Exit : int { Checked = 0, Unreadable = 2, TooLong = 3, TooDeep = 4, NoMemory = 5 };

constexpr const char *programName = "tagloom-html-check";

} // namespace HtmlCheckProtocol
