// The preview window TForm2: shows a page, maximised the first time it is asked for.
#pragma once
#include <QWidget>

// The preview window: shown maximised the first time the main window asks for it.
class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(QWidget *parent = nullptr);
};
