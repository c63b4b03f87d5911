#include "info/panel_status_bar.h"
#include <QLabel>

PanelStatusBar::PanelStatusBar(const QVector<int> &panelWidths, Qt::Alignment alignment, QWidget *parent)
    : QStatusBar(parent)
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
        m_panels.append(panel);
    }
}

QString PanelStatusBar::panelText(int index) const
{
    return m_panels.value(index) ? m_panels[index]->text() : QString();
}

void PanelStatusBar::setPanelText(int index, const QString &text)
{
    if (QLabel *panel = m_panels.value(index))
        panel->setText(text);
}

int PanelStatusBar::panelWidth(int index) const
{
    return m_panels.value(index) ? m_panels[index]->width() : 0;
}
