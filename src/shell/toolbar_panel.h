#pragma once
#include <QFrame>

// The toolbar panel along the top of the main window; its children stand at
// fixed places, in the panel's own coordinates.
class ToolbarPanel : public QFrame {
    Q_OBJECT
public:
    explicit ToolbarPanel(QWidget *parent = nullptr);
    QColor colour() const;
    void setColour(const QColor &colour);
};
