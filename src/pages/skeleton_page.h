#pragma once
#include <QString>
#include <QStringList>

// The six texts of the page skeleton, with the window's start texts.
struct SkeletonFields {
    QString author;                        // LE5
    QString bgcolor = QStringLiteral("#FFFFFF"); // LE1
    QString text = QStringLiteral("#000000");    // LE2
    QString link;                          // LE3
    QString background;                    // LE4
    QString title;                         // LE6
};

// The eleven lines of a blank page; every field goes in verbatim.
QStringList skeletonPageLines(const SkeletonFields &fields);
