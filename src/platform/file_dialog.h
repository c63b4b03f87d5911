#pragma once
#include <QString>
#include <QStringList>

class QWidget;

// An open or save dialog that keeps the name and filter last confirmed in it
// for the whole run and opens pre-filled with them. A cancel changes nothing.
class FileDialog {
public:
    enum Kind { Open, Save };
    // filter: display and pattern pairs separated by "|", as "*.TXT|*.txt|Все файлы (*.*)|*.*"
    FileDialog(Kind kind, const QString &filter, const QString &defaultExtension);

    bool execute(QWidget *parent);
    QString fileName() const { return m_fileName; }
    void setFileName(const QString &name) { m_fileName = name; }
    int filterIndex() const { return m_filterIndex; }
    QStringList nameFilters() const { return m_nameFilters; }

    static QStringList nameFiltersFrom(const QString &filter);

private:
    Kind m_kind;
    QStringList m_nameFilters;
    QString m_defaultSuffix;
    QString m_fileName;
    int m_filterIndex = 0;
};
