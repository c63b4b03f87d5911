#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The window texts that reach the table page, with the window's start texts.
struct TablePageFields {
    QString keywords = QStringLiteral("база данных, таблица, данные"); // LE1
    QString title = QStringLiteral("База данных");                     // LE2
    QString heading = QStringLiteral("База данных");                   // LE3
    QString tableBackground;                                           // LE4
    QString bodyBgcolor = QStringLiteral("#FFFFEE");                   // LE5
    QString border = QStringLiteral("1");                              // LE6
    QString borderColor = QStringLiteral("#000000");                   // LE7
    QString align = QStringLiteral("center");                          // LE8
    QString cellpadding = QStringLiteral("10");                        // LE9
    QString cellspacing = QStringLiteral("1");                         // LE10
    QString width;                                                     // LE11
    QString bodyText;                                                  // LE15
};

// The page's lines up to the end of the header row.
QStringList tablePageHead(const TablePageFields &fields, const QStringList &fieldNames);

// Builds a small page line by line: head and header row first, then one row
// per record, then the closing lines. (Tables from files are written by
// TablePageStream, which holds no lines.)
class TablePageBuilder {
public:
    TablePageBuilder(const TablePageFields &fields, const QStringList &fieldNames);

    void beginRecord();
    void addCell(const QString &displayText); // "<td>_</td>" for an empty text
    void endRecord();
    QStringList finish();

    static QString cellLine(const QString &displayText);

private:
    QStringList m_lines;
};

// The whole page for a table given as field names and records of display texts:
// 16 + F + R * (F + 2) lines.
QStringList tablePageLines(const TablePageFields &fields, const QStringList &fieldNames,
                           const QList<QStringList> &records);
