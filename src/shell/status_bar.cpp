/*
 * Shows a row of sunken labels that are positioned by hand, with no layout. The constructor makes
 * the labels, and placePanels() sets their geometry then, after each resize and after each change
 * of widths. While no widths are set, the panels share the bar equally. Text calls with an index
 * outside the row change nothing or return an empty string.
 */
#include "shell/status_bar.h"
#include <QLabel>
#include <QResizeEvent>

StatusBar::StatusBar(int panels, const QColor &colour, int height, QWidget *parent) : QFrame(parent)
{
    setFixedHeight(height);
    setMinimumWidth(0);
    // The width is left wholly to whatever holds the bar; only the height is fixed.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colour);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    for (int i = 0; i < panels; ++i) {
        auto *panel = new QLabel(this);
        panel->setAlignment(Qt::AlignCenter);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setTextFormat(Qt::PlainText);
        m_panels.append(panel);
    }
    placePanels();
}

void StatusBar::setPanelText(int panel, const QString &text)
{
    if (panel >= 0 && panel < m_panels.size())
        m_panels[panel]->setText(text);
}

QString StatusBar::panelText(int panel) const
{
    return (panel >= 0 && panel < m_panels.size()) ? m_panels[panel]->text() : QString();
}

void StatusBar::setPanelWidths(const QList<int> &widths)
{
    m_widths = widths;
    placePanels();
}

void StatusBar::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    placePanels();
}

// Panels stand side by side at their set widths; the last one reaches the right end.
void StatusBar::placePanels()
{
    const QRect area = contentsRect();
    const int count = static_cast<int>(m_panels.size());
    int x = area.left();
    for (int i = 0; i < count; ++i) {
        const int preset = i < m_widths.size() ? m_widths[i] : area.width() / count;
        // right() is the last pixel inside, hence the + 1. In a bar 700 wide with widths 100, 100,
        // 300 and 50, the last panel starts at 500 and gets 200, not 50.
        const int width = (i == count - 1) ? std::max(0, area.right() + 1 - x) : preset;
        m_panels[i]->setGeometry(x, area.top(), std::max(0, width - 2), area.height());
        x += width;
    }
}
