/*
 * Moves the program's settings between a SettingsValues and an INI file. Reading starts from the
 * defaults and replaces each field by what the file holds, checking some of them on the way;
 * writing opens the existing file first, so that its other lines survive. Both sides must use the
 * same section and key names.
 */
#include "settings/settings_store.h"
#include "base/date_time_texts.h"
#include "base/failure.h"
#include "settings/ini_file.h"

namespace SettingsStore {
namespace {
const QString Start = QStringLiteral("START");
const QString Text = QStringLiteral("TEXT");
const QString Main = QStringLiteral("MAIN");
const QString Panel = QStringLiteral("PANEL");
} // namespace

SettingsValues read(const QString &path, const SettingsValues &defaults, const QDateTime &now)
{
    const IniFile ini(path);
    SettingsValues v = defaults;
    v.countStart = ini.readInteger(Start, u"CountStart", defaults.countStart);

    const QDate date = DateTimeTexts::parseShortDate(ini.readString(Start, u"LastDate", QString()));
    // Date and time fall back separately, so a stored date can be paired with the current time.
    v.lastDate = date.isValid() ? date : now.date();
    const QTime time = DateTimeTexts::parseLongTime(ini.readString(Start, u"LastTime", QString()));
    v.lastTime = time.isValid() ? time : now.time();

    v.fontColor = ini.readInteger(Text, u"FontColor", defaults.fontColor);
    // A font needs a name; an empty one keeps the current font.
    const QString name = ini.readString(Text, u"FontName", defaults.fontName).trimmed();
    v.fontName = name.isEmpty() ? defaults.fontName : name;
    v.memoColor = ini.readInteger(Main, u"MemoColor", defaults.memoColor);
    const qint32 size = ini.readInteger(Text, u"FontSize", defaults.fontSize);
    // A size out of range gives the default and is not clamped: 0 becomes defaults.fontSize, not
    // 1.
    v.fontSize = size >= 1 && size <= MaxFontSize ? size : defaults.fontSize;
    // Only the low byte counts, in the default too: 460 (0x1CC) is read as 204 (0xCC).
    v.fontCharset = ini.readInteger(Text, u"FontCharset", defaults.fontCharset) & 0xFF;
    v.color1 = ini.readInteger(Panel, u"Color1", defaults.color1);
    v.color2 = ini.readInteger(Panel, u"Color2", defaults.color2);
    v.panelFont = ini.readInteger(Panel, u"PanelFont", defaults.panelFont);
    return v;
}

void write(const QString &path, const SettingsValues &values)
{
    std::optional<IniFile> opened;
    try {
        // A file that does not exist is no failure here: it opens without lines, and the first
        // write below creates it.
        opened.emplace(path);
    } catch (const Failure &) {
        // Writing over a file that could not be read would lose its other lines.
        throw Failure(QStringLiteral("Unable to write to ") + path);
    }
    IniFile &ini = *opened;
    // Each call saves the whole file at once, so when one throws, the values before it are already
    // stored.
    ini.writeInteger(Start, QStringLiteral("CountStart"), values.countStart);
    ini.writeString(Start, QStringLiteral("LastDate"), DateTimeTexts::shortDate(values.lastDate));
    ini.writeString(Start, QStringLiteral("LastTime"), DateTimeTexts::longTime(values.lastTime));
    ini.writeInteger(Text, QStringLiteral("FontColor"), values.fontColor);
    ini.writeString(Text, QStringLiteral("FontName"), values.fontName);
    ini.writeInteger(Main, QStringLiteral("MemoColor"), values.memoColor);
    ini.writeInteger(Text, QStringLiteral("FontSize"), values.fontSize);
    ini.writeInteger(Text, QStringLiteral("FontCharset"), values.fontCharset & 0xFF);
    ini.writeInteger(Panel, QStringLiteral("Color1"), values.color1);
    ini.writeInteger(Panel, QStringLiteral("Color2"), values.color2);
    ini.writeInteger(Panel, QStringLiteral("PanelFont"), values.panelFont);
}

// Uses the same two formats as write(), so the text matches LastDate and LastTime in the file.
QString lastRunText(const QDate &date, const QTime &time)
{
    return QStringLiteral("Последний запуск: ") + DateTimeTexts::shortDate(date) + QStringLiteral(" в ")
        + DateTimeTexts::longTime(time);
}

} // namespace SettingsStore
