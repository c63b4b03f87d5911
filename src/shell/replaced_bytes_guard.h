#pragma once

class Document;
class QWidget;

// A document read in an encoding that could not decode some of its file's
// bytes shows each as U+FFFD; writing it would put that character in a file
// in their place. The user is asked before the first such write.
namespace ReplacedBytesGuard {

// True when the write loses no byte of the file, or the user agreed that it may.
[[nodiscard]] bool mayWrite(const Document &document, QWidget *owner);
// After a write that mayWrite allowed: the text is what the user chose to keep.
void written(Document &document);

} // namespace ReplacedBytesGuard
