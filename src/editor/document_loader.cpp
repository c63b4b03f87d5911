#include "editor/document_loader.h"
#include "base/failure.h"
#include <Qsci/qsciscintillabase.h>

// The loader interface of the editing component. QScintilla's development
// package ships no header with this declaration, so it is repeated here exactly
// as the bundled editing component declares it: the same name in the global
// namespace (its run-time type is "7ILoader" in libqscintilla2_qt6), the same
// three virtual functions in the same order and the default calling convention.
// The object SCI_CREATELOADER returns is therefore of a class derived from this
// very type, and the sanitizers' dynamic type check (which matches types by
// name) accepts the calls.
class ILoader {
public:
    virtual int Release() = 0;
    virtual int AddData(const char *data, ptrdiff_t length) = 0;
    virtual void *ConvertToDocument() = 0;

protected:
    ~ILoader() = default;
};

namespace {
[[noreturn]] void outOfMemory()
{
    throw Failure(QStringLiteral("Not enough memory to load the text"));
}
} // namespace

DocumentLoader::DocumentLoader(const QsciScintillaBase &editor, qint64 size, bool styles)
{
    // The component reallocates and copies its whole buffer when an insertion
    // would fill the room left exactly, and so does the first request for the
    // text as one piece (SCI_GETCHARACTERPOINTER) when less than two bytes are
    // left: two bytes more than the text avoid both.
    const long options = styles ? QsciScintillaBase::SC_DOCUMENTOPTION_DEFAULT : QsciScintillaBase::SC_DOCUMENTOPTION_STYLES_NONE;
    m_loader = reinterpret_cast<ILoader *>(
        editor.SendScintilla(QsciScintillaBase::SCI_CREATELOADER, static_cast<unsigned long>(size + 2), options));
    if (!m_loader)
        outOfMemory();
}

DocumentLoader::~DocumentLoader()
{
    if (m_loader)
        m_loader->Release();
}

void DocumentLoader::add(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return;
    if (m_loader->AddData(bytes.data(), bytes.size()) != QsciScintillaBase::SC_STATUS_OK)
        outOfMemory();
}

void *DocumentLoader::finish()
{
    void *document = m_loader->ConvertToDocument();
    m_loader = nullptr;
    return document;
}
