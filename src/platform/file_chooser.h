#pragma once
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

struct FileChoiceRequest {
    QWidget *parent = nullptr;
    bool save = false;
    QStringList nameFilters; // Qt form: "*.TXT (*.txt)"
    int filterIndex = 0;
    QString fileName;        // pre-filled name
    QString defaultSuffix;   // without dot
};

struct FileChoice {
    QString path;
    int filterIndex = 0;
};

// Asks the user for a file; nothing when the dialog is cancelled.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    virtual std::optional<FileChoice> choose(const FileChoiceRequest &request) = 0;
};
