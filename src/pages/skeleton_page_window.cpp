/*
 * Shows a form of six text fields and two buttons: one builds a page from the fields and saves it
 * under a chosen name, the other opens a file through the shell. The buttons share only
 * SaveDialog1, so viewing goes by its file name and not by the texts now in the fields.
 */
#include "pages/skeleton_page_window.h"
#include "text/text_list_file.h"
#include "pages/labeled_edit.h"
#include "platform/launcher.h"
#include "platform/message_boxes.h"
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm7::TForm7(QWidget *parent)
    : QWidget(parent, Qt::Window),
      SaveDialog1(FileDialog::Save, QStringLiteral("*.HTML|*.html|*.HTM|*.htm|*.SHTML|*.shtml|*.TXT|*.txt"),
                  QStringLiteral("*.html"))
{
    setObjectName(QStringLiteral("TForm7"));
    setWindowTitle(QStringLiteral("Автогенерация"));
    setGeometry(273, 138, 207, 326);

    // A default-made SkeletonFields supplies the start texts, so they are set in one place, the
    // struct.
    const SkeletonFields start;
    LE5 = new TLabeledEdit(QStringLiteral("LE5"), QStringLiteral("Автор"), start.author, this);
    LE1 = new TLabeledEdit(QStringLiteral("LE1"), QStringLiteral("Цвет фона"), start.bgcolor, this);
    LE2 = new TLabeledEdit(QStringLiteral("LE2"), QStringLiteral("Цвет шрифта"), start.text, this);
    LE3 = new TLabeledEdit(QStringLiteral("LE3"), QStringLiteral("Цвет ссылок"), start.link, this);
    LE4 = new TLabeledEdit(QStringLiteral("LE4"), QStringLiteral("URL рисунка - фона"), start.background, this);
    LE6 = new TLabeledEdit(QStringLiteral("LE6"), QStringLiteral("Заголовок"), start.title, this);
    BitBtn1 = new QPushButton(QStringLiteral("Генерация"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Просмотр"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    auto *layout = new QVBoxLayout(this);
    for (TLabeledEdit *field : {LE5, LE1, LE2, LE3, LE4, LE6})
        layout->addWidget(field);
    layout->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);

    // Tab leaves the order on screen: it visits BitBtn1 after LE3 and ends at BitBtn2. The inner
    // boxes are chained because they are what takes the focus.
    QWidget *order[] = {LE1->edit(), LE2->edit(), LE3->edit(), BitBtn1, LE4->edit(), LE5->edit(), LE6->edit(), BitBtn2};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    // The click handlers can throw, and Qt does not support exceptions leaving a slot, so
    // runGuarded stands between them and the signal.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { runGuarded(this, [this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { runGuarded(this, [this] { BitBtn2Click(); }); });
}

SkeletonFields TForm7::fields() const
{
    SkeletonFields f;
    f.author = LE5->text();
    f.bgcolor = LE1->text();
    f.text = LE2->text();
    f.link = LE3->text();
    f.background = LE4->text();
    f.title = LE6->text();
    return f;
}

void TForm7::BitBtn1Click()
{
    const QStringList lines = skeletonPageLines(fields());
    // A cancelled dialog writes nothing. The encoding must match the charset that
    // PageCommon::contentType() declares in the page, or browsers would misread Cyrillic text.
    if (SaveDialog1.execute(this))
        TextListFile::write(SaveDialog1.fileName(), lines, TextEncoding::Windows1251);
}

void TForm7::BitBtn2Click()
{
    // The owner is null until setViewOwner() is called.
    ShellOpen(m_viewOwner, SaveDialog1.fileName(), ShowMode::Normal);
}
