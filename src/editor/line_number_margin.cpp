/*
 * Keeps margin 0 wide enough for the line numbers. A changed line count leads to a new measurement
 * only when its number of digits differs from m_digits, so most edits cost one comparison.
 */
#include "editor/line_number_margin.h"
#include <Qsci/qsciscintillabase.h>
#include <QByteArray>

namespace {
constexpr unsigned long kMargin = 0;
}

int LineNumberMargin::digitsOf(long lineCount)
{
    // 1000 is divided to 100, 10 and 1, which gives 4 digits; 0 and 9 give 1.
    int digits = 1;
    for (long rest = lineCount; rest >= 10; rest /= 10)
        ++digits;
    return digits;
}

void LineNumberMargin::setShown(bool shown)
{
    m_shown = shown;
    // No line count has 0 digits, so this value cannot pass for a valid measurement.
    m_digits = 0;
    m_editor.SendScintilla(QsciScintillaBase::SCI_SETMARGINTYPEN, kMargin,
                           static_cast<long>(shown ? QsciScintillaBase::SC_MARGIN_NUMBER : QsciScintillaBase::SC_MARGIN_SYMBOL));
    resize();
}

void LineNumberMargin::lineCountChanged()
{
    if (m_shown && digitsOf(m_editor.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT)) != m_digits)
        resize();
}

void LineNumberMargin::lookChanged()
{
    // The digits may have a new width although their number is the same, so the measurement is
    // forced.
    m_digits = 0;
    resize();
}

int LineNumberMargin::width() const
{
    return static_cast<int>(m_editor.SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, kMargin));
}

void LineNumberMargin::resize()
{
    if (!m_shown) {
        m_editor.SendScintilla(QsciScintillaBase::SCI_SETMARGINWIDTHN, kMargin, 0L);
        return;
    }
    m_digits = digitsOf(m_editor.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT));
    // One digit's width more than the number itself, for the space on either side.
    const QByteArray sample(m_digits + 1, '9');
    // Measured in the margin's own style, so that style must have its font before this runs.
    const long width = m_editor.SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH,
                                              static_cast<uintptr_t>(QsciScintillaBase::STYLE_LINENUMBER), sample.constData());
    m_editor.SendScintilla(QsciScintillaBase::SCI_SETMARGINWIDTHN, kMargin, width);
}
