#pragma once
#include "pages/skeleton_page.h"
#include "pages/table_page.h"
#include <QString>
#include <QStringList>

// What one run of the command-line generator is asked to do.
struct CliRequest {
    enum Command { Help, Version, Skeleton, Table } command = Help;
    SkeletonFields skeleton;
    TablePageFields table;
    QString tableFile;
    QString innerTable; // --table
    QString order;      // --order; empty keeps the table's own order
    QString output;     // "-" for standard output
};

// Reads the arguments after the program name; throws Failure on a wrong call.
CliRequest parseCliArguments(const QStringList &arguments);

QString cliHelpText();
QString cliVersionText();
