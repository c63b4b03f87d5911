#pragma once
#include <QStatusBar>
#include <QVector>

class QLabel;

// A status bar of fixed-width panels, each showing one text.
class PanelStatusBar : public QStatusBar {
    Q_OBJECT
public:
    // A panel of width 0 stretches over the room that is left.
    PanelStatusBar(const QVector<int> &panelWidths, Qt::Alignment alignment, QWidget *parent = nullptr);

    int panelCount() const { return int(m_panels.size()); }
    QString panelText(int index) const;
    void setPanelText(int index, const QString &text);
    int panelWidth(int index) const;

private:
    Qt::Alignment m_alignment;
    QVector<QLabel *> m_panels;
};
