#include "info/about_tick.h"
#include "base/date_time_texts.h"
#include "platform/system_facts.h"

namespace AboutTickTexts {

QString memoryText(quint64 bytes, const QLocale &locale)
{
    // Whole kilobytes, rounded to the nearest; kept in 64 bits so that
    // machines with more than 4 GiB show their memory and not a wrapped count.
    const quint64 kilobytes = bytes / 1024 + (bytes % 1024 >= 512 ? 1 : 0);
    QLocale grouping = locale;
    grouping.setNumberOptions(grouping.numberOptions() & ~QLocale::OmitGroupSeparator);
    return grouping.toString(kilobytes) + QStringLiteral(" KB");
}

AboutTick tick(const SystemFacts &facts, const QDateTime &now, const QLocale &numberLocale)
{
    AboutTick result;
    if (const std::optional<quint64> memory = facts.totalMemoryBytes())
        result.memory = memoryText(*memory, numberLocale);
    result.owner = facts.ownerName();
    if (const std::optional<QString> product = facts.productName())
        result.system = QStringLiteral("У Вас ОС ") + *product;
    result.clock = QStringLiteral("Сейчас: ") + DateTimeTexts::dateAndTime(now);
    return result;
}

} // namespace AboutTickTexts
