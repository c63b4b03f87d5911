/*
 * Works out how many bytes a page may take in memory and words the refusal of a larger one. now()
 * reads the system's figure afresh on each call and hands it to forAvailable(), which turns a
 * missing figure into the floor.
 */
#include "pages/page_memory_limit.h"
#include <QFile>

namespace PageMemoryLimit {

qint64 forAvailable(std::optional<qint64> available)
{
    if (!available) return floorBytes;
    // With 2 GB available the quarter, 512 MB, stands; 100 MB gives 25 MB, raised to 64 MB; 8 GB
    // gives 2 GB, cut to 1 GB.
    return qBound(floorBytes, *available / 4, ceilingBytes);
}

std::optional<qint64> availableBytes()
{
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (!meminfo.open(QIODevice::ReadOnly)) return std::nullopt;
    for (QByteArray line = meminfo.readLine(); !line.isEmpty(); line = meminfo.readLine()) {
        if (!line.startsWith("MemAvailable:")) continue;
        bool ok = false;
        // 13 is the length of the prefix; a rest of "  2048 kB" yields 2048, returned as 2097152
        // bytes.
        const qint64 kilobytes = line.mid(13).trimmed().split(' ').value(0).toLongLong(&ok);
        if (ok) return kilobytes * 1024;
    }
    return std::nullopt;
}

qint64 now()
{
    return forAvailable(availableBytes());
}

QString tooLargeMessage(qint64 limitBytes, const QString &tablePath, const QString &innerTable, const QString &order)
{
    const auto quoted = [](const QString &text) { return u'"' + QString(text).replace(u'"', QStringLiteral("\\\"")) + u'"'; };
    QString command = QStringLiteral("tagloom-gen table ") + quoted(tablePath);
    if (!innerTable.isEmpty()) command += QStringLiteral(" --table ") + quoted(innerTable);
    if (!order.isEmpty()) command += QStringLiteral(" --order ") + quoted(order);
    command += QStringLiteral(" -o page.html");
    // The command goes in last, so a percent sign in a path is not taken for a place marker.
    return QStringLiteral("Страница получается больше %1 МБ, а столько окно не держит в памяти: "
                          "это четверть свободной памяти компьютера (от 64 МБ до 1 ГБ). "
                          "Страница не записана.\n\n"
                          "Такую таблицу записывает в файл по частям, не держа страницу в памяти, "
                          "программа командной строки tagloom-gen, например:\n%2\n"
                          "(тексты полей окна она берёт из своих параметров, см. tagloom-gen --help)")
        .arg(limitBytes >> 20)
        .arg(command);
}

} // namespace PageMemoryLimit
