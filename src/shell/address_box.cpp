#include "shell/address_box.h"
#include "platform/launcher.h"
#include "shell/combo_list_picks.h"
#include "shell/wheel_needs_focus.h"
#include "web/site_table.h"
#include <QComboBox>

namespace {
const QString addressFile = QStringLiteral("Adr.txt");
} // namespace

AddressBox::AddressBox(QWidget *owner, QComboBox &box) : QObject(owner), m_owner(owner), m_box(box)
{
    // Equal entries are allowed, and Enter in the box must not pick an entry.
    m_box.setDuplicatesEnabled(true);
    m_box.setInsertPolicy(QComboBox::NoInsert);
    // Only an entry picked from the open list, or the box's text confirmed with
    // Enter, opens; stepping with the arrow keys, typing, completion and the
    // focus leaving the box never do.
    auto *picks = new ComboListPicks(m_box);
    connect(picks, &ComboListPicks::picked, this, &AddressBox::entryChosen);
    connect(picks, &ComboListPicks::confirmed, this, &AddressBox::entryChosen);
    new WheelNeedsFocus(m_box);
}

void AddressBox::loadHistory()
{
    m_addresses.loadIfExists(addressFile);
    const QString typed = m_box.currentText();
    m_box.clear();
    m_box.addItems(m_addresses.entries());
    // Filling the list must not put its first entry into the box.
    m_box.setCurrentIndex(-1);
    m_box.setEditText(typed);
}

void AddressBox::openTypedAddress()
{
    const QString text = m_box.currentText();
    const int index = m_addresses.add(text);
    m_box.insertItem(index, text);
    m_box.setEditText(text);
    ShellOpen(m_owner, text, ShowMode::Normal);
    m_addresses.save(addressFile);
}

void AddressBox::openChosenEntry()
{
    // The list is kept sorted at every insertion, so nothing needs re-sorting here.
    ShellOpen(m_owner, m_box.currentText(), ShowMode::Normal);
}

void AddressBox::openAuthorWeb()
{
    ShellOpen(m_owner, authorWebTarget(), ShowMode::Maximised);
}

void AddressBox::openAuthorMail()
{
    ShellOpen(m_owner, authorMailTarget(), ShowMode::Maximised);
}
