/*
 * Supplies a TableReader for Access files that lists no tables and answers each read by throwing a
 * Failure that names the path.
 */
#include "generators/table_readers.h"
#include "platform/failure.h"

namespace {
class AccessTableReader : public TableReader {
public:
    QStringList tableNames(const QString &) override { return {}; }
    TableData read(const QString &path, const QString &) override
    {
        throw Failure(QStringLiteral("Cannot read \"%1\" yet").arg(path));
    }
};
} // namespace

std::unique_ptr<TableReader> makeAccessTableReader()
{
    return std::make_unique<AccessTableReader>();
}
