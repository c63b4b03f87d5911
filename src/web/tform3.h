#pragma once
#include <QWidget>

// The site and address launcher.
class TForm3 : public QWidget {
    Q_OBJECT
public:
    explicit TForm3(QWidget *parent = nullptr);
};
