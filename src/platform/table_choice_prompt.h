#pragma once
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

// Asks the user which table of a file to read; nothing when cancelled.
class TableChoicePrompt {
public:
    virtual ~TableChoicePrompt() = default;
    virtual std::optional<QString> choose(QWidget *parent, const QStringList &tableNames) = 0;
};
