#pragma once
#include <cstdint>

// What tagloom-mdb-reader writes on its descriptor 3, for the Access reader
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

// A column's type as sent after Columns: the type codes Access stores in the file.
enum ColumnType : int {
    Bool = 0x01, Byte = 0x02, Int = 0x03, LongInt = 0x04, Money = 0x05, Float = 0x06, Double = 0x07,
    DateTime = 0x08, Binary = 0x09, Text = 0x0a, Ole = 0x0b, Memo = 0x0c, Numeric = 0x10,
};

// The limits the reader sets on itself before it opens the file: libmdb loops
// or grows without bound on some damaged files.
constexpr std::uint64_t cpuSeconds = 30;
constexpr std::uint64_t addressSpaceBytes = std::uint64_t(1) << 30; // 1 GiB
// libmdb writing more warnings than this is taken as a reader that is looping.
constexpr std::int64_t warningBytes = 1 << 20; // 1 MiB

constexpr const char *programName = "tagloom-mdb-reader";
} // namespace AccessReaderProtocol
