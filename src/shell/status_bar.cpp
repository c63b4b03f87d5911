#include "shell/status_bar.h"
#include <QHBoxLayout>
#include <QLabel>

StatusBar::StatusBar(int panels, const QColor &colour, int height, QWidget *parent) : QFrame(parent)
{
    setFixedHeight(height);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colour);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 1, 0, 1);
    layout->setSpacing(2);
    for (int i = 0; i < panels; ++i) {
        auto *panel = new QLabel(this);
        panel->setAlignment(Qt::AlignCenter);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setTextFormat(Qt::PlainText);
        panel->setMinimumWidth(0);
        panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        layout->addWidget(panel, i == panels - 1 ? 1 : 0);
        m_panels.append(panel);
    }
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
    for (int i = 0; i < m_panels.size() && i < widths.size(); ++i) {
        if (i == m_panels.size() - 1)
            m_panels[i]->setMinimumWidth(widths[i]);
        else
            m_panels[i]->setFixedWidth(widths[i]);
    }
}
