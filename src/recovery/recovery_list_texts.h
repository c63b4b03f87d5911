#pragma once
#include "recovery/recovery_store.h"
#include <QStringList>

// The texts that show the kept texts: the list's columns and the question asked
// at start about a text left behind.
namespace RecoveryListTexts {

// The first line that is not blank, trimmed, cut to at most 80 characters.
QString firstLine(QByteArrayView utf8Start);

QStringList columnTitles();
// Time (short date and long time), size in characters, first line.
QStringList row(const RecoveryStore::Entry &entry);

QString offerText(const RecoveryStore::Entry &entry);

} // namespace RecoveryListTexts
