#pragma once
#include <QPrintDialog>

// The print dialog of the Print command: it offers no page range, no
// selection, no current page and no printing to a file, since printing
// always sends the whole document to the chosen printer. (Where the printing
// system can pick pages itself, QPrintDialog shows its page range anyway.)
class WholeDocumentPrintDialog : public QPrintDialog {
    Q_OBJECT
public:
    WholeDocumentPrintDialog(QPrinter *printer, QWidget *parent = nullptr);
    void setVisible(bool visible) override;
};
