/*
 * Gives the preview its view of the editor: EditorDocument passes on two signals of the memo's
 * document and fetches text and save path from the main window at each call, keeping no copy.
 * IniFollowSetting likewise goes to the settings file each time.
 */
#include "app/preview_document.h"
#include "editor/memo.h"
#include "shell/ini_file.h"
#include "shell/main_window.h"
#include "shell/settings_location.h"

namespace {
const QString section = QStringLiteral("PREVIEW");
const QString key = QStringLiteral("Follow");
}

EditorDocument::EditorDocument(TForm1 &form) : FollowedDocument(&form), m_form(form)
{
    connect(&m_form.Memo1->document(), &Document::changed, this, &FollowedDocument::changed);
    connect(&m_form.Memo1->document(), &Document::textReplaced, this, &FollowedDocument::replaced);
}

QString EditorDocument::text() const
{
    return m_form.Memo1->documentText();
}

QString EditorDocument::savePath() const
{
    return m_form.rememberedSavePath();
}

bool IniFollowSetting::isOn() const
{
    // A missing key reads as 0, which is off; any other number counts as on.
    return IniFile(SettingsLocation::settingsPath()).readInteger(section, key, 0) != 0;
}

void IniFollowSetting::setOn(bool on)
{
    IniFile(SettingsLocation::settingsPath()).writeInteger(section, key, on ? 1 : 0);
}
