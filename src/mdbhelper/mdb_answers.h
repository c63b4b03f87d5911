#pragma once
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// The work of tagloom-mdb-reader without its process: one Access database read
// through libmdb into the messages of tables/access_reader_protocol.h, written
// to answers. The arguments are the reader's own ("tables FILE" or
// "rows FILE TABLE"). A file libmdb cannot read ends the answers with an Error
// message; libmdb's resources are given back either way.
namespace MdbAnswers {
// The exit code of the reader: 0 when the answers ended with End, 2 after an
// Error, 1 for arguments of another form (nothing is written then).
int answer(const std::vector<std::string> &arguments, std::FILE *answers);

// Ends the answers with an Error message and flushes them; allocates nothing,
// so that it can report a failed allocation.
void sendFailure(std::FILE *answers, const char *reason);

constexpr const char *usage = "tables FILE | rows FILE TABLE";
} // namespace MdbAnswers
