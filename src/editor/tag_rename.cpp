/*
 * Keeps two name ranges in step with the edits of a key. link() starts a pair, inserted() and
 * removed() resize the edited name and shift the other, and pendingMirror() hands out both ranges
 * when there is something to copy. After copying, the caller must report the new length through
 * mirrored().
 */
#include "editor/tag_rename.h"
#include "editor/html_elements.h"
#include <algorithm>
#include <utility>

void PairLink::link(Range edited, Range partner)
{
    m_edited = edited;
    m_partner = partner;
    m_active = true;
    m_changed = false;
}

bool PairLink::covers(qint64 from, qint64 to) const
{
    return m_active && ((m_edited.contains(from) && m_edited.contains(to)) || (m_partner.contains(from) && m_partner.contains(to)));
}

// Makes the name holding [from, to] the edited one; ends the link when neither holds it.
void PairLink::touch(qint64 from, qint64 to)
{
    // A name that can hold the edit already stays the edited one; otherwise the two trade places.
    if (!(m_edited.contains(from) && m_edited.contains(to)) && m_partner.contains(from) && m_partner.contains(to)) {
        if (m_changed) {
            clear(); // the other name has changes of its own still to copy
            return;
        }
        std::swap(m_edited, m_partner);
    }
    if (!(m_edited.contains(from) && m_edited.contains(to)))
        clear();
}

void PairLink::inserted(qint64 position, QByteArrayView bytes)
{
    if (!m_active)
        return;
    // Tested before the ranges change, for position refers to the text as it was before the edit.
    touch(position, position);
    if (!m_active)
        return;
    if (!std::all_of(bytes.begin(), bytes.end(), HtmlElements::isNameByte)) {
        clear();
        return;
    }
    // With "<div>hello</div>" the names are [1,4] and [12,15]. One byte typed at 4 makes them
    // [1,5] and [13,16].
    const qint64 length = bytes.size();
    m_edited.end += length;
    if (m_partner.start >= position) {
        m_partner.start += length;
        m_partner.end += length;
    }
    m_changed = true;
}

void PairLink::removed(qint64 position, qint64 length)
{
    if (!m_active)
        return;
    touch(position, position + length);
    if (!m_active)
        return;
    m_edited.end -= length;
    if (m_partner.start >= position + length) {
        m_partner.start -= length;
        m_partner.end -= length;
    }
    m_changed = true;
}

std::optional<PairLink::Mirror> PairLink::pendingMirror() const
{
    if (!m_active || !m_changed)
        return std::nullopt;
    return Mirror{m_edited, m_partner};
}

void PairLink::mirrored(qint64 length)
{
    // An edited name behind the partner moves by the difference. With partner [1,4], edited
    // [13,17] and length 4, they become [1,5] and [14,18].
    const qint64 delta = length - (m_partner.end - m_partner.start);
    m_partner.end = m_partner.start + length;
    if (m_edited.start > m_partner.start) {
        m_edited.start += delta;
        m_edited.end += delta;
    }
    m_changed = false;
}
