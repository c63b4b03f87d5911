/*
 * Finds named character references by binary search in a table compiled into the program, and
 * builds the text an entry stands for.
 */
#include "editor/html_entities.h"
#include <algorithm>
#include <cstring>
#include <iterator>

namespace HtmlEntities {
namespace {
constexpr Entity kEntities[] = {
#include "editor/html_entity_table.inc"
};
} // namespace

std::span<const Entity> all() { return kEntities; }

const Entity *find(QByteArrayView name)
{
    // The search relies on the included table being sorted by the bytes of its names.
    const auto found = std::lower_bound(std::begin(kEntities), std::end(kEntities), name,
                                        [](const Entity &entity, QByteArrayView key) {
                                            return QByteArrayView(entity.name).compare(key) < 0;
                                        });
    // An absent name lands on its neighbour, or past the end.
    return found != std::end(kEntities) && QByteArrayView(found->name) == name ? found : nullptr;
}

QString textOf(const Entity &entity)
{
    QString text = QString::fromUcs4(&entity.first, 1);
    if (entity.second)
        text += QString::fromUcs4(&entity.second, 1);
    return text;
}

} // namespace HtmlEntities
