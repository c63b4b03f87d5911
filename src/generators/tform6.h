#pragma once
#include <QWidget>

// The table page generator.
class TForm6 : public QWidget {
    Q_OBJECT
public:
    explicit TForm6(QWidget *parent = nullptr);
};
