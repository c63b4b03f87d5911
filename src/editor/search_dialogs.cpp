/*
 * Builds the two modeless search dialogs from shared helpers and reads their state back. A click
 * only emits a signal without data; whoever receives it then asks the dialog for its texts and
 * options, so these are read as they stand at that moment. No searching is done here.
 */
#include "editor/search_dialogs.h"
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
QLineEdit *textField(QWidget *parent, const char *name, int maxLength)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(maxLength);
    edit->setMinimumWidth(220);
    return edit;
}

// Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
// whichever of them has the focus. With that off, Enter goes to the one button made default, find
// next.
QPushButton *actionButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

// Works for any control whose constructor takes a caption and a parent, here check boxes and radio
// buttons.
template<typename Control>
Control *namedControl(QWidget *parent, const char *name, const QString &caption)
{
    auto *control = new Control(caption, parent);
    control->setObjectName(QLatin1String(name));
    return control;
}

// The three option boxes, one under the other.
QVBoxLayout *optionBoxes(QWidget *parent, SearchOptionBoxes &boxes)
{
    // The boxes are children of parent, which deletes them; the struct only keeps pointers for
    // reading their state later.
    boxes.matchCase = namedControl<QCheckBox>(parent, "MatchCaseBox", QStringLiteral("Учитывать регистр"));
    boxes.matchCase->setChecked(true);
    boxes.wholeWord = namedControl<QCheckBox>(parent, "WholeWordBox", QStringLiteral("Слово целиком"));
    boxes.regularExpression = namedControl<QCheckBox>(parent, "RegexBox", QStringLiteral("Регулярное выражение"));
    // Made without a parent, so the caller has to add it to a layout, which then owns it.
    auto *column = new QVBoxLayout;
    column->addWidget(boxes.matchCase);
    column->addWidget(boxes.wholeWord);
    column->addWidget(boxes.regularExpression);
    // Takes up spare height, so the boxes stay together at the top.
    column->addStretch(1);
    return column;
}

// Leaves the direction as a new SearchOptions has it; FindDialog sets it afterwards from its radio
// buttons.
SearchOptions optionsOf(const SearchOptionBoxes &boxes)
{
    SearchOptions options;
    options.matchCase = boxes.matchCase->isChecked();
    options.wholeWord = boxes.wholeWord->isChecked();
    options.regularExpression = boxes.regularExpression->isChecked();
    return options;
}

void presentDialog(QDialog *dialog, QLineEdit *first)
{
    // Has to be read before show(), which makes the dialog visible. A dialog that was already open
    // keeps the focus where the user left it; one just opened starts in its search field.
    const bool wasOpen = dialog->isVisible();
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    if (!wasOpen)
        first->setFocus();
}
} // namespace

FindDialog::FindDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FindDialog1"));
    setWindowTitle(QStringLiteral("Найти"));
    setModal(false);
    m_find = textField(this, "FindEdit", MaxTextLength);
    m_findNext = actionButton(this, "FindNextButton", QStringLiteral("Найти далее"));
    m_findNext->setDefault(true);
    auto *direction = new QGroupBox(QStringLiteral("Направление"), this);
    direction->setObjectName(QStringLiteral("DirectionBox"));
    // Both radio buttons have the group box as parent, which makes them exclude each other:
    // checking one unchecks the other.
    m_up = namedControl<QRadioButton>(direction, "UpButton", QStringLiteral("Вверх"));
    m_down = namedControl<QRadioButton>(direction, "DownButton", QStringLiteral("Вниз"));
    m_down->setChecked(true);
    auto *directions = new QHBoxLayout(direction);
    directions->addWidget(m_up);
    directions->addWidget(m_down);

    auto *fields = new QFormLayout;
    // The ampersand makes the letter after it a shortcut: QFormLayout ties the label to the field,
    // so Alt with that letter moves the focus there.
    fields->addRow(QStringLiteral("&Что:"), m_find);
    auto *options = new QHBoxLayout;
    options->addLayout(optionBoxes(this, m_boxes), 1);
    options->addWidget(direction, 0, Qt::AlignTop);
    auto *left = new QVBoxLayout;
    left->addLayout(fields);
    left->addLayout(options);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addWidget(m_findNext, 0, Qt::AlignTop);
    connect(m_findNext, &QPushButton::clicked, this, &FindDialog::findRequested);
}

QString FindDialog::findText() const
{
    return m_find->text();
}

SearchOptions FindDialog::options() const
{
    SearchOptions options = optionsOf(m_boxes);
    // Reading one button is enough, since exactly one of the two is checked.
    options.down = m_down->isChecked();
    return options;
}

void FindDialog::present()
{
    presentDialog(this, m_find);
}

ReplaceDialog::ReplaceDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ReplaceDialog1"));
    setWindowTitle(QStringLiteral("Заменить"));
    setModal(false);
    m_find = textField(this, "FindEdit", MaxTextLength);
    m_replace = textField(this, "ReplaceEdit", MaxTextLength);
    // The buttons are not kept as members: the dialog owns them as their parent, and after the
    // constructor only their signals matter.
    QPushButton *findNext = actionButton(this, "FindNextButton", QStringLiteral("Найти далее"));
    // Enter in either field therefore searches and does not replace anything.
    findNext->setDefault(true);
    QPushButton *replace = actionButton(this, "ReplaceButton", QStringLiteral("Заменить"));
    QPushButton *replaceAll = actionButton(this, "ReplaceAllButton", QStringLiteral("Заменить все"));

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("&Что:"), m_find);
    fields->addRow(QStringLiteral("&Чем:"), m_replace);
    auto *left = new QVBoxLayout;
    left->addLayout(fields);
    left->addLayout(optionBoxes(this, m_boxes));
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(findNext);
    buttons->addWidget(replace);
    buttons->addWidget(replaceAll);
    buttons->addStretch(1);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    connect(findNext, &QPushButton::clicked, this, &ReplaceDialog::findNextRequested);
    connect(replace, &QPushButton::clicked, this, &ReplaceDialog::replaceRequested);
    connect(replaceAll, &QPushButton::clicked, this, &ReplaceDialog::replaceAllRequested);
}

QString ReplaceDialog::findText() const
{
    return m_find->text();
}

QString ReplaceDialog::replaceText() const
{
    return m_replace->text();
}

SearchOptions ReplaceDialog::options() const
{
    // This dialog has no direction to choose, so the default of SearchOptions stands.
    return optionsOf(m_boxes);
}

void ReplaceDialog::present()
{
    presentDialog(this, m_find);
}
