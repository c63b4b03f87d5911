#pragma once
#include <QByteArrayView>

class ILoader;
class QsciScintillaBase;

// A new document of the editing component, built away from the view: no
// notification per insertion, and its buffer made once for the whole text.
// Failures throw Failure and leave the editor's own document as it is.
class DocumentLoader {
public:
    // Room for a text of size bytes, given to add() in any number of pieces;
    // without styles the document keeps no style bytes and cannot be highlighted.
    DocumentLoader(const QsciScintillaBase &editor, qint64 size, bool styles);
    ~DocumentLoader();
    DocumentLoader(const DocumentLoader &) = delete;
    DocumentLoader &operator=(const DocumentLoader &) = delete;

    void add(QByteArrayView bytes);
    // The finished document, holding one reference that the caller takes over.
    void *finish();

private:
    ILoader *m_loader = nullptr;
};
