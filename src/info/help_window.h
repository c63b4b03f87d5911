// The help viewer window TForm5.
#pragma once
#include <QWidget>

// The help viewer.
class TForm5 : public QWidget {
    Q_OBJECT
public:
    explicit TForm5(QWidget *parent = nullptr);
};
