/*
 * Keeps one label per panel and finds it by index for reading and writing. The alignment given at
 * construction is kept, because each new text decides afresh whether it can be used.
 */
#include "info/panel_status_bar.h"
#include <QLabel>

PanelStatusBar::PanelStatusBar(const QVector<int> &panelWidths, Qt::Alignment alignment, QWidget *parent)
    : QStatusBar(parent), m_alignment(alignment)
{
    setSizeGripEnabled(false);
    for (int width : panelWidths) {
        auto *panel = new QLabel(this);
        panel->setAlignment(alignment | Qt::AlignVCenter);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setTextFormat(Qt::PlainText);
        if (width > 0) {
            panel->setFixedWidth(width);
            addWidget(panel);
        } else {
            addWidget(panel, 1);
        }
        // The list only refers to the labels; the bar, as their parent, deletes them.
        m_panels.append(panel);
    }
}

QString PanelStatusBar::panelText(int index) const
{
    // value() gives null for an index out of range, so such a panel reads as empty.
    return m_panels.value(index) ? m_panels[index]->text() : QString();
}

void PanelStatusBar::setPanelText(int index, const QString &text)
{
    QLabel *panel = m_panels.value(index);
    if (!panel)
        return;
    panel->setText(text);
    // A text wider than its panel shows its beginning rather than its middle.
    const int room = panel->contentsRect().width();
    const bool fits = panel->fontMetrics().horizontalAdvance(text) <= room;
    // Worked out on every call, so a short text after a long one gets the bar's own alignment
    // back.
    panel->setAlignment((fits ? m_alignment : Qt::AlignLeft) | Qt::AlignVCenter);
}

int PanelStatusBar::panelWidth(int index) const
{
    return m_panels.value(index) ? m_panels[index]->width() : 0;
}
