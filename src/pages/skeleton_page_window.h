// The page skeleton window TForm7: writes a blank page from six fields.
#pragma once
#include "pages/skeleton_page.h"
#include "platform/file_dialog.h"
#include <QWidget>

class QPushButton;
class TLabeledEdit;

// "Автогенерация": writes a blank page skeleton from six fields.
class TForm7 : public QWidget {
    Q_OBJECT
public:
    explicit TForm7(QWidget *parent = nullptr);

    // The window handed to the shell as owner when viewing (the preview window).
    void setViewOwner(QWidget *owner) { m_viewOwner = owner; }

    SkeletonFields fields() const;

    TLabeledEdit *LE1;
    TLabeledEdit *LE2;
    TLabeledEdit *LE3;
    TLabeledEdit *LE4;
    TLabeledEdit *LE5;
    TLabeledEdit *LE6;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;
    FileDialog SaveDialog1;

public slots:
    // Both throw Failure; the buttons run them through the default error display.
    void BitBtn1Click();
    void BitBtn2Click();

private:
    QWidget *m_viewOwner = nullptr;
};
