// The address box, the contact labels and the site launcher.
#include "platform/launcher.h"
#include "platform/message_boxes.h"
#include "shell/main_window.h"
#include "web/history_list.h"
#include "web/site_table.h"
#include <QComboBox>

namespace {
const QString addressFile = QStringLiteral("Adr.txt");
constexpr int normalMode = 1;
constexpr int maximisedMode = 3;
}

struct WebPart {
    HistoryList addresses{true}; // the entries of ComboBox1, always in the box's order
};

void TForm1::setUpWebPart()
{
    m_webPart = new WebPart;
    // Equal entries are allowed, and Enter in the box must not pick an entry.
    ComboBox1->setDuplicatesEnabled(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    // activated: a click on a list entry or a step with the arrow keys, never a change by the program.
    connect(ComboBox1, &QComboBox::activated, this, [this] { runGuarded([this] { ComboBox1Select(); }); });
}

void TForm1::tearDownWebPart()
{
    delete m_webPart;
    m_webPart = nullptr;
}

void TForm1::loadAddressHistory()
{
    m_webPart->addresses.loadIfExists(addressFile);
    const QString typed = ComboBox1->currentText();
    ComboBox1->clear();
    ComboBox1->addItems(m_webPart->addresses.entries());
    // Filling the list must not put its first entry into the box.
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(typed);
}

void TForm1::SpeedButton9Click()
{
    const QString text = ComboBox1->currentText();
    const int index = m_webPart->addresses.add(text);
    ComboBox1->insertItem(index, text);
    ComboBox1->setEditText(text);
    ShellOpen(this, text, normalMode);
    m_webPart->addresses.save(addressFile);
}

void TForm1::ComboBox1Select()
{
    // The list is kept sorted at every insertion, so nothing needs re-sorting here.
    ShellOpen(this, ComboBox1->currentText(), normalMode);
}

void TForm1::SpeedButton32Click()
{
    showWindow(m_windows.form3);
}

void TForm1::Label2Click()
{
    ShellOpen(this, authorWebTarget(), maximisedMode);
}

void TForm1::Label3Click()
{
    ShellOpen(this, authorMailTarget(), maximisedMode);
}
