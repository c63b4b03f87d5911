// libFuzzer harness for the INI file: reading any bytes never fails, and
// rewriting a value keeps every byte of the lines it does not change, so
// writing the value the file already gives back changes only that line.
#include "settings/ini_file.h"
#include "base/failure.h"
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {
QTemporaryDir *folder = nullptr;

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) abort();
    return file.readAll();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication application(*argc, *argv);
    folder = new QTemporaryDir;
    return folder->isValid() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString path = folder->filePath(QStringLiteral("fuzz.ini"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(input.data(), input.size()) != input.size())
            abort();
    }
    try {
        IniFile ini(path);
        (void)ini.readInteger(u"Options", u"Width", 0);
        ini.writeString(QStringLiteral("Options"), QStringLiteral("Width"), QStringLiteral("640"));
        const QByteArray once = bytesOf(path);
        // The same value again: the file does not change at all.
        IniFile again(path);
        if (again.readString(u"Options", u"Width", QString()) != u"640") abort();
        again.writeString(QStringLiteral("Options"), QStringLiteral("Width"), QStringLiteral("640"));
        if (bytesOf(path) != once) abort();
    } catch (const Failure &) {
        abort(); // a readable, writable file is always taken
    }
    return 0;
}
