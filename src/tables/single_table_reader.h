#pragma once
#include "tables/table_source.h"
#include <functional>
#include <utility>

// The reader of a kind of file that holds one table: it names no tables, and
// opening hands the file's path to the rows of its format.
class SingleTableReader : public TableReader {
public:
    using Opener = std::function<std::unique_ptr<TableRows>(const QString &path)>;

    explicit SingleTableReader(Opener opener) : m_opener(std::move(opener)) {}

    QStringList tableNames(const QString &) override { return {}; }
    std::unique_ptr<TableRows> open(const QString &path, const QString &) override { return m_opener(path); }

private:
    Opener m_opener;
};
