// The about window TForm4.
#pragma once
#include <QWidget>

// The about window.
class TForm4 : public QWidget {
    Q_OBJECT
public:
    explicit TForm4(QWidget *parent = nullptr);
};
