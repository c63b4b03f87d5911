#include "platform/real_seams.h"
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

int RealMessageBoxes::show(const BoxRequest &request)
{
    QMessageBox box(request.owner ? request.owner : QApplication::activeWindow());
    box.setWindowTitle(request.caption);
    // Texts hold what the user typed and file names: never read them as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(request.text);
    if (request.style == BoxRequest::Plain) {
        box.setIcon(QMessageBox::NoIcon);
    } else {
        switch (request.kind) {
        case BoxKind::Warning: box.setIcon(QMessageBox::Warning); break;
        case BoxKind::Error: box.setIcon(QMessageBox::Critical); break;
        case BoxKind::Information: box.setIcon(QMessageBox::Information); break;
        case BoxKind::Confirmation: box.setIcon(QMessageBox::Question); break;
        }
    }
    QPushButton *yes = nullptr, *no = nullptr, *ok = nullptr;
    if (request.buttons & BoxYes) yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
    if (request.buttons & BoxNo) no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
    if (request.buttons & BoxOk || (!yes && !no)) ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(yes ? yes : (ok ? ok : no));
    if (no) box.setEscapeButton(no);
    else if (ok) box.setEscapeButton(ok);
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    if (yes && clicked == yes) return BoxYes;
    if (no && clicked == no) return BoxNo;
    if (ok) return BoxOk;
    return no ? BoxNo : BoxYes;
}
