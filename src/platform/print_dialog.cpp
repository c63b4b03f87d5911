/*
 * Narrows the standard print dialog to whole-document printing, by options at construction and by
 * adjusting its child widgets at each showing.
 */
#include "platform/print_dialog.h"
#include <QAbstractButton>
#include <QGroupBox>

WholeDocumentPrintDialog::WholeDocumentPrintDialog(QPrinter *printer, QWidget *parent) : QPrintDialog(printer, parent)
{
    setOption(QAbstractPrintDialog::PrintPageRange, false);
    setOption(QAbstractPrintDialog::PrintSelection, false);
    setOption(QAbstractPrintDialog::PrintToFile, false);
    setOption(QAbstractPrintDialog::PrintCurrentPage, false);
}

void WholeDocumentPrintDialog::setVisible(bool visible)
{
    QPrintDialog::setVisible(visible);
    if (!visible)
        return;
    // Looked up by object name after the base class has shown the dialog; a child that isn't found
    // is simply skipped.
    if (auto *all = findChild<QAbstractButton *>(QStringLiteral("printAll")))
        all->setChecked(true);
    if (auto *range = findChild<QGroupBox *>(QStringLiteral("gbPrintRange")))
        range->setVisible(false);
}
