#pragma once
#include <QDate>
#include <QString>
#include <QTime>
#include <functional>

// The eleven values of the settings file, with the window's design values as
// defaults. Colours are 32-bit colour values (see colour_value.h).
struct SettingsValues {
    qint32 countStart = 0;
    QDate lastDate;
    QTime lastTime;
    qint32 fontColor = qint32(0x80000008u);  // system window text
    QString fontName = QStringLiteral("MS Sans Serif");
    qint32 memoColor = qint32(0x80000005u);  // system window
    qint32 fontSize = 8;
    qint32 fontCharset = 1;                  // 0 to 255
    qint32 color1 = qint32(0x8000000Au);     // system active border
    qint32 color2 = qint32(0x8000000Fu);     // system button face
    qint32 panelFont = 8388608;              // navy
};

// Reads and writes the settings file: sections START, TEXT, MAIN and PANEL,
// keys read and written in one fixed order.
namespace SettingsStore {

// Font sizes outside 1 to this many points are malformed.
inline constexpr qint32 MaxFontSize = 1638;

// The values in the file, each absent or malformed one taken from defaults;
// a missing or unreadable LastDate/LastTime gives the date/time of now.
// A missing file gives the defaults; throws Failure when the file exists but
// cannot be read.
SettingsValues read(const QString &path, const SettingsValues &defaults, const QDateTime &now);

// Writes the eleven keys in order, each reaching the file when written; keeps
// every other line. Throws Failure "Unable to write to <path>. <the system's
// reason>" and stops at the first key that cannot be written ("Unable to write
// to <path>" alone when the file exists but cannot be read: its other lines
// would be lost).
void write(const QString &path, const SettingsValues &values);

// "Последний запуск: <date> в <time>" in the current formats.
QString lastRunText(const QDate &date, const QTime &time);

} // namespace SettingsStore
