#pragma once
#include <QByteArrayView>
#include <QString>
#include <span>

// The named character references of the HTML standard (&amp; &nbsp; &rarr;),
// all 2125 of those written with their closing semicolon.
namespace HtmlEntities {

struct Entity {
    const char *name; // without '&' and ';'
    char32_t first;
    char32_t second; // 0 for a reference to one character
};

// Every reference, sorted by the bytes of its name.
std::span<const Entity> all();
// The reference of that name (letter case counts), or nullptr.
const Entity *find(QByteArrayView name);
// The text a reference stands for.
QString textOf(const Entity &entity);

} // namespace HtmlEntities
