#include "platform/real_seams.h"
#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace {
// The title bar's icon and its three buttons, as window managers draw them.
constexpr int kTitleBarExtras = 120;

// A box is as wide as its text needs; the window manager cuts a longer title
// short. A row of nothing at the bottom keeps the box as wide as its title.
void makeRoomForTitle(QMessageBox &box, const QString &caption)
{
    QFont titleFont = box.font();
    titleFont.setBold(true);
    const int wanted = QFontMetrics(titleFont).horizontalAdvance(caption) + kTitleBarExtras;
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
}
} // namespace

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
    QPushButton *asked = request.defaultButton == BoxNo ? no : request.defaultButton == BoxOk ? ok : nullptr;
    box.setDefaultButton(asked ? asked : yes ? yes : (ok ? ok : no));
    if (no) box.setEscapeButton(no);
    else if (ok) box.setEscapeButton(ok);
    makeRoomForTitle(box, request.caption);
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    if (yes && clicked == yes) return BoxYes;
    if (no && clicked == no) return BoxNo;
    if (ok) return BoxOk;
    return no ? BoxNo : BoxYes;
}
