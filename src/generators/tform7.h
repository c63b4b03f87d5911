#pragma once
#include <QWidget>

// The page skeleton generator.
class TForm7 : public QWidget {
    Q_OBJECT
public:
    explicit TForm7(QWidget *parent = nullptr);
};
