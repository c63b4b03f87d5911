#include "editor/text_search.h"
#include <algorithm>
#include <cstring>
#include <vector>

namespace TextSearch {

qsizetype findNext(QStringView text, QStringView search, qsizetype from)
{
    if (search.isEmpty() || search.size() > text.size())
        return -1;
    from = std::clamp<qsizetype>(from, 0, text.size());
    const qsizetype after = text.indexOf(search, from, Qt::CaseSensitive);
    if (after >= 0)
        return after;
    return text.indexOf(search, 0, Qt::CaseSensitive);
}

qint64 utf8Length(QStringView text)
{
    qint64 bytes = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // A surrogate pair takes four bytes, two for each half.
        bytes += u < 0x80 ? 1 : u < 0x800 ? 2 : (u >= 0xD800 && u < 0xE000) ? 2 : 3;
    }
    return bytes;
}

namespace {
// The working text as a gap buffer: the part already passed, buf[0, out),
// then a gap, then the part still to scan, buf[in, end). Replacements are
// written in front of the part still to scan.
class GapText {
public:
    explicit GapText(QStringView text) : m_buf(text.utf16(), text.utf16() + text.size()), m_in(0), m_out(0) {}

    QStringView rest() const { return QStringView(m_buf.data() + m_in, m_buf.size() - m_in); }
    size_t passed() const { return m_out; }

    // Moves count units of the part still to scan to the passed part.
    void pass(size_t count)
    {
        if (m_out != m_in && count)
            std::memmove(m_buf.data() + m_out, m_buf.data() + m_in, count * sizeof(char16_t));
        m_out += count;
        m_in += count;
    }
    void skip(size_t count) { m_in += count; }

    // Puts text in front of the part still to scan.
    void pushFront(QStringView text)
    {
        reserveGap(text.size());
        m_in -= text.size();
        if (!text.isEmpty())
            std::memcpy(m_buf.data() + m_in, text.utf16(), text.size() * sizeof(char16_t));
    }
    // Appends text to the passed part.
    void append(QStringView text)
    {
        reserveGap(text.size());
        if (!text.isEmpty())
            std::memcpy(m_buf.data() + m_out, text.utf16(), text.size() * sizeof(char16_t));
        m_out += text.size();
    }
    // Moves the last count units of the passed part back in front of the part still to scan.
    void unpass(size_t count)
    {
        m_in -= count;
        m_out -= count;
        if (m_out != m_in && count)
            std::memmove(m_buf.data() + m_in, m_buf.data() + m_out, count * sizeof(char16_t));
    }

    QString text() const
    {
        const size_t tail = m_buf.size() - m_in;
        QString result(qsizetype(m_out + tail), Qt::Uninitialized);
        char16_t *data = reinterpret_cast<char16_t *>(result.data());
        std::memcpy(data, m_buf.data(), m_out * sizeof(char16_t));
        std::memcpy(data + m_out, m_buf.data() + m_in, tail * sizeof(char16_t));
        return result;
    }

private:
    void reserveGap(size_t need)
    {
        if (m_in - m_out >= need)
            return;
        const size_t tail = m_buf.size() - m_in;
        const size_t gap = std::max(need, m_buf.size() / 2 + 64);
        std::vector<char16_t> grown(m_out + gap + tail);
        std::memcpy(grown.data(), m_buf.data(), m_out * sizeof(char16_t));
        std::memcpy(grown.data() + m_out + gap, m_buf.data() + m_in, tail * sizeof(char16_t));
        m_buf.swap(grown);
        m_in = m_out + gap;
    }

    std::vector<char16_t> m_buf;
    size_t m_in;
    size_t m_out;
};
} // namespace

ReplaceAllResult replaceAll(QStringView text, QStringView search, QStringView replacement, qint64 capacityUtf8)
{
    ReplaceAllResult result;
    if (search.isEmpty() || search.size() > text.size() || text.indexOf(search) < 0)
        return result;

    const bool rescan = replacement.indexOf(search) < 0;
    const size_t lookBack = size_t(search.size()) - 1;
    const qint64 growth = utf8Length(replacement) - utf8Length(search);
    qint64 size = growth > 0 ? utf8Length(text) : 0;

    GapText work(text);
    for (;;) {
        const qsizetype at = work.rest().indexOf(search, 0, Qt::CaseSensitive);
        if (at < 0)
            break;
        if (growth > 0 && size + growth > capacityUtf8) {
            result.stoppedAtCapacity = true;
            break;
        }
        size += growth;
        work.pass(size_t(at));
        work.skip(size_t(search.size()));
        ++result.replacements;
        if (rescan) {
            result.caret = qsizetype(work.passed()) + replacement.size();
            work.pushFront(replacement);
            work.unpass(std::min(work.passed(), lookBack));
        } else {
            work.append(replacement);
            result.caret = qsizetype(work.passed());
        }
    }
    result.text = work.text();
    return result;
}

} // namespace TextSearch
