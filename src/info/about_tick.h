#pragma once
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

class SystemFacts;

// What one tick of the about window writes. A field left empty means the
// fact could not be read this time: the label or panel keeps its text.
struct AboutTick {
    std::optional<QString> memory; // Label8
    std::optional<QString> owner;  // Label7
    std::optional<QString> system; // status panel 1
    QString clock;                 // status panel 0
};

namespace AboutTickTexts {

// The total memory as whole kilobytes grouped by the locale's thousands
// separator, followed by " KB": 536870912 bytes give "524,288 KB" under C.
QString memoryText(quint64 bytes, const QLocale &locale);

// The texts of one tick, from the facts read now.
AboutTick tick(const SystemFacts &facts, const QDateTime &now, const QLocale &numberLocale);

} // namespace AboutTickTexts
