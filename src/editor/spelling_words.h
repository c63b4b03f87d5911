#pragma once
#include <QByteArrayView>
#include <vector>

// The words of a page's text that a spelling check reads: those outside tags,
// comments, scripts, styles and character references, in bytes of UTF-8. A
// word is a run of letters, with hyphens and apostrophes inside it; words
// joined to digits or underscores are names, not words, and are left out.
namespace SpellingWords {
struct Span {
    qint64 start;
    qint64 length;
};

// The words starting at or after from. The text before from is read only to
// know whether from lies inside markup; the text is taken to start outside it.
std::vector<Span> outsideMarkup(QByteArrayView text, qint64 from = 0);
}
