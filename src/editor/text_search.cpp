#include "editor/text_search.h"
#include <algorithm>
#include <cstring>

namespace TextSearch {

QRegularExpression regularExpression(const QString &pattern, bool matchCase)
{
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (!matchCase)
        options |= QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(pattern, options);
}

std::optional<QString> regularExpressionProblem(const QRegularExpression &expression)
{
    if (expression.isValid())
        return std::nullopt;
    // The commonest slips in our words; others as the expression engine words them.
    static const struct {
        const char *engine;
        const char *ours;
    } known[] = {
        {"missing closing parenthesis", "круглые скобки ( ) не парные"},
        {"unmatched closing parenthesis", "круглые скобки ( ) не парные"},
        {"missing terminating ] for character class", "квадратная скобка [ не закрыта"},
        {"quantifier does not follow a repeatable item", "знаку повтора * + ? { нечего повторять"},
        {"range out of order in character class", "неверный диапазон символов в [ ]"},
        {"numbers out of order in {} quantifier", "неверное число повторов в { }"},
        {"\\ at end of pattern", "обратная косая черта в конце выражения"},
        {"reference to non-existent subpattern", "ссылка на группу, которой нет"},
    };
    const QString error = expression.errorString();
    for (const auto &entry : known)
        if (error == QLatin1String(entry.engine))
            return QString::fromUtf8(entry.ours);
    return QStringLiteral("%1 (знак %2)").arg(error).arg(expression.patternErrorOffset() + 1);
}

QByteArray expandReplacement(QByteArrayView replacement, const std::function<QByteArray(int)> &group)
{
    QByteArray out;
    out.reserve(replacement.size());
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        const char c = replacement[i];
        if (c != '\\' || i + 1 == replacement.size()) {
            out.append(c);
            continue;
        }
        const char next = replacement[++i];
        switch (next) {
        case 'a': out.append('\a'); break;
        case 'b': out.append('\b'); break;
        case 'f': out.append('\f'); break;
        case 'n': out.append('\n'); break;
        case 'r': out.append('\r'); break;
        case 't': out.append('\t'); break;
        case 'v': out.append('\v'); break;
        case '\\': out.append('\\'); break;
        default:
            if (next >= '0' && next <= '9') {
                out.append(group(next - '0'));
            } else {
                out.append('\\');
                --i; // the character after it is taken as itself
            }
        }
    }
    return out;
}

qsizetype utf16Length(QByteArrayView utf8)
{
    qsizetype units = 0;
    for (const char byte : utf8) {
        const auto b = static_cast<unsigned char>(byte);
        // Every byte but a continuation byte starts a character; four-byte
        // characters take a surrogate pair.
        units += (b & 0xC0) != 0x80;
        units += b >= 0xF0;
    }
    return units;
}

namespace {
// The working text as a gap buffer inside one QByteArray: the part already
// passed, [0, m_out), a gap, then the part still to scan, [m_in, size).
// Text put back in front of the part still to scan is scanned again.
class GapText {
public:
    explicit GapText(QByteArray &text) : m_buf(text), m_in(0), m_out(0) {}

    QByteArrayView rest() const { return QByteArrayView(m_buf.constData() + m_in, m_buf.size() - m_in); }
    qsizetype passed() const { return m_out; }

    // Moves count bytes of the part still to scan to the passed part.
    void pass(qsizetype count)
    {
        if (m_out != m_in && count)
            std::memmove(m_buf.data() + m_out, m_buf.constData() + m_in, count);
        m_out += count;
        m_in += count;
    }
    void skip(qsizetype count) { m_in += count; }

    // Puts bytes in front of the part still to scan.
    void pushFront(QByteArrayView bytes)
    {
        reserveGap(bytes.size());
        m_in -= bytes.size();
        if (!bytes.isEmpty())
            std::memcpy(m_buf.data() + m_in, bytes.data(), bytes.size());
    }
    // Appends bytes to the passed part.
    void append(QByteArrayView bytes)
    {
        reserveGap(bytes.size());
        if (!bytes.isEmpty())
            std::memcpy(m_buf.data() + m_out, bytes.data(), bytes.size());
        m_out += bytes.size();
    }
    // Moves the last count bytes of the passed part back in front of the part still to scan.
    void unpass(qsizetype count)
    {
        m_in -= count;
        m_out -= count;
        if (m_out != m_in && count)
            std::memmove(m_buf.data() + m_in, m_buf.constData() + m_out, count);
    }

    // Closes the gap; the buffer then holds the text.
    void finish()
    {
        const qsizetype tail = m_buf.size() - m_in;
        if (m_out != m_in && tail)
            std::memmove(m_buf.data() + m_out, m_buf.constData() + m_in, tail);
        m_buf.truncate(m_out + tail);
    }

private:
    void reserveGap(qsizetype need)
    {
        if (m_in - m_out >= need)
            return;
        const qsizetype tail = m_buf.size() - m_in;
        const qsizetype gap = std::max(need, m_buf.size() / 2 + 64);
        QByteArray grown(m_out + gap + tail, Qt::Uninitialized);
        std::memcpy(grown.data(), m_buf.constData(), m_out);
        std::memcpy(grown.data() + m_out + gap, m_buf.constData() + m_in, tail);
        m_buf.swap(grown);
        m_in = m_out + gap;
    }

    QByteArray &m_buf;
    qsizetype m_in;
    qsizetype m_out;
};
} // namespace

Replaced replaceAllUtf8(QByteArray &text, QByteArrayView search, QByteArrayView replacement, qint64 capacityBytes)
{
    Replaced result;
    if (search.isEmpty() || search.size() > text.size() || QByteArrayView(text).indexOf(search) < 0)
        return result;

    const bool rescan = replacement.indexOf(search) < 0;
    const qsizetype lookBack = search.size() - 1;
    const qint64 growth = replacement.size() - search.size();
    qint64 size = text.size();

    GapText work(text);
    for (;;) {
        const qsizetype at = work.rest().indexOf(search);
        if (at < 0)
            break;
        if (growth > 0 && size + growth > capacityBytes) {
            result.stoppedAtCapacity = true;
            break;
        }
        size += growth;
        work.pass(at);
        work.skip(search.size());
        ++result.replacements;
        if (rescan) {
            result.caret = work.passed() + replacement.size();
            work.pushFront(replacement);
            work.unpass(std::min(work.passed(), lookBack));
        } else {
            work.append(replacement);
            result.caret = work.passed();
        }
    }
    work.finish();
    return result;
}

ReplaceAllResult replaceAll(QStringView text, QStringView search, QStringView replacement, qint64 capacityUtf8)
{
    QByteArray utf8 = text.toUtf8();
    const Replaced replaced = replaceAllUtf8(utf8, search.toUtf8(), replacement.toUtf8(), capacityUtf8);
    ReplaceAllResult result;
    result.text = QString::fromUtf8(utf8);
    result.replacements = replaced.replacements;
    result.stoppedAtCapacity = replaced.stoppedAtCapacity;
    if (replaced.caret >= 0)
        result.caret = utf16Length(QByteArrayView(utf8).first(replaced.caret));
    return result;
}

} // namespace TextSearch
