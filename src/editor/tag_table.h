#pragma once
#include <QString>
#include <span>

// One item of the tag menu: its object name, its caption and the text it inserts.
struct TagRow {
    const char *item;
    const char *caption;
    const char *text;
};

// The 36 items of the tag menu, in menu order.
std::span<const TagRow> tagTable();
