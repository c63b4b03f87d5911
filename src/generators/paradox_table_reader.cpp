/*
 * Supplies a TableReader for Paradox files that lists no tables and answers each read by throwing
 * a Failure that names the path.
 */
#include "generators/table_readers.h"
#include "platform/failure.h"

namespace {
class ParadoxTableReader : public TableReader {
public:
    QStringList tableNames(const QString &) override { return {}; }
    TableData read(const QString &path, const QString &) override
    {
        throw Failure(QStringLiteral("Cannot read \"%1\" yet").arg(path));
    }
};
} // namespace

std::unique_ptr<TableReader> makeParadoxTableReader()
{
    return std::make_unique<ParadoxTableReader>();
}
