/*
 * Ties three checkable menu items to the three switches of TagHelp and to their keys in the
 * settings file. A choice made in the menu goes to TagHelp and then to the file. In the other
 * direction, readSettings() takes the values from the file and apply() sets both TagHelp and the
 * check marks, so the two stay in step.
 */
#include "shell/tag_help_options.h"
#include "editor/memo.h"
#include "editor/tag_help.h"
#include "base/failure.h"
#include "platform/message_boxes.h"
#include "shell/checkable_item.h"
#include "settings/ini_file.h"
#include "settings/settings_location.h"
#include <QAction>
#include <QMenu>

TagHelpOptions::TagHelpOptions(QWidget *owner, Memo &memo, QMenu &menu)
    : QObject(owner), m_help(new TagHelp(memo)),
      m_closing(checkableItem(menu, QStringLiteral("Закрывать теги"), QStringLiteral("CloseTagsItem"))),
      m_pair(checkableItem(menu, QStringLiteral("Подсвечивать парный тег"), QStringLiteral("MarkPairTagItem"))),
      m_completion(checkableItem(menu, QStringLiteral("Подсказки тегов"), QStringLiteral("TagHintsItem")))
{
    apply(true, true, true);
    const auto wire = [this](QAction *item, const char16_t *key, void (TagHelp::*set)(bool)) {
        // triggered is sent when the user picks the item but not by setChecked(), so apply()
        // causes no write to the file.
        connectGuarded(item, &QAction::triggered, this, [this, key, set](bool on) {
            (m_help->*set)(on);
            // The switch is set before it is kept, so it already works if the write fails.
            keep(key, on);
        });
    };
    wire(m_closing, ClosingKey, &TagHelp::setClosingTags);
    wire(m_pair, PairKey, &TagHelp::setPairMarking);
    wire(m_completion, CompletionKey, &TagHelp::setCompletion);
}

void TagHelpOptions::readSettings()
{
    try {
        const IniFile ini(SettingsLocation::settingsPath());
        // All three values are read before apply() starts, so a Failure in any of them changes
        // none of the switches. Any number but 0 means on.
        apply(ini.readInteger(Section, ClosingKey, 1) != 0, ini.readInteger(Section, PairKey, 1) != 0,
              ini.readInteger(Section, CompletionKey, 1) != 0);
    } catch (const Failure &) {
        // All stay as they are.
    }
}

void TagHelpOptions::jumpToPartner()
{
    m_help->jumpToPartner();
}

void TagHelpOptions::apply(bool closing, bool pair, bool completion)
{
    m_help->setClosingTags(closing);
    m_help->setPairMarking(pair);
    m_help->setCompletion(completion);
    m_closing->setChecked(closing);
    m_pair->setChecked(pair);
    m_completion->setChecked(completion);
}

void TagHelpOptions::keep(const char16_t *key, bool on)
{
    IniFile ini(SettingsLocation::settingsPath());
    ini.writeInteger(QString::fromUtf16(Section), QString::fromUtf16(key), on ? 1 : 0);
}
