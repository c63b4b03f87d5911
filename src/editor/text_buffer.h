#pragma once
#include <QByteArrayView>
#include <QByteArray>
#include <algorithm>
#include <memory>

// Where a document's text lives, as UTF-8 bytes: the editing component's own
// documents in the program, a byte array in tests. Positions count bytes.
class TextBuffer {
public:
    // What the buffer tells about every change of the shown text, made through
    // it or typed into the view.
    class Changes {
    public:
        virtual void aboutToRemove(qint64 position, QByteArrayView bytes) = 0;
        virtual void removed() = 0;
        virtual void inserted(qint64 position, QByteArrayView bytes) = 0;

    protected:
        ~Changes() = default;
    };

    // A whole text stored apart from the shown one. Releases its text when
    // dropped unless it was shown.
    class Stored {
    public:
        virtual ~Stored() = default;
    };

    // A whole text built apart from the shown one, in any number of pieces.
    class Builder {
    public:
        virtual ~Builder() = default;
        virtual void add(QByteArrayView bytes) = 0; // throws Failure
        virtual std::unique_ptr<Stored> finish() = 0;
    };

    virtual ~TextBuffer() = default;

    virtual void setChanges(Changes *changes) = 0;

    // The shown text, valid until its next change.
    virtual QByteArrayView bytes() const = 0;
    // Its size, without gathering the text into one piece where the buffer keeps a gap.
    virtual qint64 byteCount() const { return bytes().size(); }
    // The text copied into out (its room reused when it has enough), without
    // gathering the text into one piece first where the buffer keeps a gap.
    virtual void copyInto(QByteArray &out) const
    {
        const QByteArrayView text = bytes();
        out.resize(text.size());
        std::copy(text.begin(), text.end(), out.begin());
    }
    virtual void replace(qint64 start, qint64 end, QByteArrayView bytes) = 0;

    virtual qint64 selectionStart() const = 0;
    virtual qint64 selectionEnd() const = 0;
    virtual void select(qint64 anchor, qint64 caret) = 0;
    virtual qint64 caret() const = 0;

    // Room for a text of size bytes.
    virtual std::unique_ptr<Builder> build(qint64 size) = 0; // throws Failure
    // Shows a stored text in place of the shown one, which is returned stored.
    // No change is reported for either.
    virtual std::unique_ptr<Stored> showStored(std::unique_ptr<Stored> text) = 0;
};
