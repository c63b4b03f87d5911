#pragma once
#include <cstdint>

// What tagloom-mdb-reader writes on its standard output, for the Access reader
// that started it. Every message is one tag byte and its payload; numbers are
// 64-bit little-endian, texts are a number (the byte count) and UTF-8 bytes.
//
//   tagloom-mdb-reader tables FILE        -> Table name ... End
//   tagloom-mdb-reader rows FILE TABLE    -> Columns n (type name)*n Count rows, then Row (text)*n ... End
//
// A failure ends the output with Error reason. A value libmdb leaves empty is
// sent as the count -1.
namespace AccessReaderProtocol {
enum Tag : char { Table = 't', Columns = 'c', Count = 'n', Row = 'r', End = 'e', Error = 'x' };

// The limits the reader sets on itself before it opens the file: libmdb loops
// or grows without bound on some damaged files.
constexpr std::uint64_t cpuSeconds = 30;
constexpr std::uint64_t addressSpaceBytes = std::uint64_t(1) << 30; // 1 GiB
// libmdb writing more warnings than this is taken as a reader that is looping.
constexpr std::int64_t warningBytes = 1 << 20; // 1 MiB

constexpr const char *programName = "tagloom-mdb-reader";
} // namespace AccessReaderProtocol
