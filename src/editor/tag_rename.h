#pragma once
#include <QByteArrayView>
#include <optional>

// The names of a tag and of its partner while one of them is being edited:
// what is typed into one name is then written into the other. Positions are
// byte offsets in the document; the link follows the edits made to the
// edited name and ends at any other edit.
class PairLink {
public:
    struct Range {
        qint64 start = 0;
        qint64 end = 0;
        bool contains(qint64 position) const { return start <= position && position <= end; }
        bool operator==(const Range &) const = default;
    };

    void link(Range edited, Range partner);
    void clear() { m_active = false; m_changed = false; }
    bool active() const { return m_active; }
    // Whether [from, to] lies within one of the two names, its ends included.
    bool covers(qint64 from, qint64 to) const;

    // An edit made by typing. Inside either name, and inserting name
    // characters only, it keeps the link (the name it touched becomes the
    // edited one); anywhere else it ends the link.
    void inserted(qint64 position, QByteArrayView bytes);
    void removed(qint64 position, qint64 length);

    // The names to copy from and to, when the edited one changed since the
    // partner was last written.
    struct Mirror {
        Range edited;
        Range partner;
    };
    std::optional<Mirror> pendingMirror() const;
    // The partner's name has been replaced by `length` bytes.
    void mirrored(qint64 length);

private:
    void touch(qint64 from, qint64 to);

    Range m_edited;
    Range m_partner;
    bool m_active = false;
    bool m_changed = false;
};
