// libFuzzer harness for the RTF reader: any bytes must read without a crash,
// a hang or unbounded memory, and what was read must write out and read back.
#include "rtf/rtf_reader.h"
#include "rtf/rtf_writer.h"
#include <QGuiApplication>
#include <QTextDocument>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QTextDocument document;
    if (!RtfReader::read(bytes, document))
        return 0;
    QTextDocument copy;
    if (!RtfReader::read(RtfWriter::write(document), copy))
        abort();
    if (copy.toRawText() != document.toRawText())
        abort();
    return 0;
}
