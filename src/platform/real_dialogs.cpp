/*
 * Runs the modal file, colour, font, print and page setup dialogs behind the program's seams.
 * Cancelling comes back as nullopt or false, so callers can leave their state alone.
 */
#include "platform/real_seams.h"
#include "platform/font_colour_dialog.h"
#include "platform/print_dialog.h"
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

std::optional<FileChoice> RealFileChooser::choose(const FileChoiceRequest &request)
{
    QFileDialog dialog(request.parent);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::AnyFile);
    // An existing file's name is returned without a question, so a caller that wants one must ask
    // it itself.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setNameFilters(request.nameFilters);
    // An index outside the list leaves the dialog's own initial filter in place.
    if (request.filterIndex >= 0 && request.filterIndex < request.nameFilters.size())
        dialog.selectNameFilter(request.nameFilters.at(request.filterIndex));
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    FileChoice choice;
    choice.path = dialog.selectedFiles().constFirst();
    // indexOf gives -1 for a filter not in the list, which becomes 0. With three filters and the
    // last one selected the result is 2.
    choice.filterIndex = std::max<qsizetype>(0, request.nameFilters.indexOf(dialog.selectedNameFilter()));
    return choice;
}

std::optional<QColor> RealDialogRunner::askColour(QWidget *parent, const QColor &initial)
{
    const QColor colour = QColorDialog::getColor(initial, parent);
    // Cancelling is reported by an invalid colour.
    if (!colour.isValid())
        return std::nullopt;
    return colour;
}

std::optional<FontChoice> RealDialogRunner::askFont(QWidget *parent, const FontChoice &initial)
{
    FontColourDialog dialog(initial, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

bool RealDialogRunner::askPrint(QWidget *parent, QPrinter &printer)
{
    WholeDocumentPrintDialog dialog(&printer, parent);
    // The dialog works on the caller's printer, which must outlive this call and carries the
    // accepted settings afterwards.
    return dialog.exec() == QDialog::Accepted;
}

bool RealDialogRunner::askPageSetup(QWidget *parent, QPrinter &printer)
{
    QPageSetupDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}
