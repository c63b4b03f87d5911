#pragma once
#include <QFrame>
#include <QList>

class QLabel;

// A status bar of four panels with centred text; the last panel reaches the right end.
class StatusBar : public QFrame {
    Q_OBJECT
public:
    StatusBar(int panels, const QColor &colour, int height, QWidget *parent = nullptr);
    void setPanelText(int panel, const QString &text);
    QString panelText(int panel) const;
    void setPanelWidths(const QList<int> &widths);
    QList<int> panelWidths() const { return m_widths; }
    int panelCount() const { return static_cast<int>(m_panels.size()); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placePanels();
    QList<QLabel *> m_panels;
    QList<int> m_widths;
};
