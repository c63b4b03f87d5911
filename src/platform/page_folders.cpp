#include "platform/page_folders.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString newToken()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex());
}

// A folder by its real path where it exists: links in its path lead to one token.
QString folderPath(const QString &folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : canonical;
}

bool hasHiddenPart(const QStringList &parts)
{
    for (const QString &part : parts)
        if (part.startsWith(u'.') || part.contains(QChar(0)))
            return true;
    return false;
}

// The part of path under folder, or nothing when path lies elsewhere.
std::optional<QString> under(const QString &folder, const QString &path)
{
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    if (!path.startsWith(prefix))
        return std::nullopt;
    return path.mid(prefix.size());
}

// Opens the regular file at path without following a link in its last part,
// then checks that the file opened is still the one at path: a link put in
// its way since it was resolved would show there.
PageFolders::Refusal openRegularFile(const QString &path, QFile &file)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return errno == ELOOP ? PageFolders::Refusal::Outside : PageFolders::Refusal::Missing;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return PageFolders::Refusal::NotAFile;
    }
    char opened[4096];
    const ssize_t length = ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), opened,
                                      sizeof opened);
    if (length >= 0 && QByteArray(opened, length) != native) {
        ::close(fd);
        return PageFolders::Refusal::Outside;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return PageFolders::Refusal::Missing;
    }
    return PageFolders::Refusal::None;
}

// Text is said to be UTF-8 when it is, and holds more than ASCII: other text
// goes by what it declares, else by the view's default, windows-1251.
bool holdsUtf8(QFile &file)
{
    constexpr qint64 Largest = 64LL * 1024 * 1024;
    if (file.size() > Largest)
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    bool beyondAscii = false;
    while (!file.atEnd()) {
        const QByteArray piece = file.read(1 << 20);
        if (piece.isEmpty())
            break;
        beyondAscii = beyondAscii || std::any_of(piece.cbegin(), piece.cend(), [](char c) { return c & 0x80; });
        const QString decoded = utf8.decode(piece); // the decoder works as its result is taken
        if (utf8.hasError())
            break;
    }
    const bool valid = !utf8.hasError();
    file.seek(0);
    return beyondAscii && valid;
}

bool isText(const QByteArray &mimeType)
{
    return mimeType.startsWith("text/") || mimeType.contains("javascript") || mimeType.endsWith("json") ||
           mimeType.endsWith("xml");
}

} // namespace

QUrl PageFolders::addressOf(const QString &path)
{
    const QFileInfo page(path);
    const QString folder = folderPath(page.absolutePath());
    // A page that is a link to a file elsewhere is still shown; its folder is
    // the one it was opened in.
    const QString real = page.canonicalFilePath();
    const bool elsewhere = !real.isEmpty() && !under(folder, real);
    return addressIn(folder, page.fileName(), elsewhere ? real : QString());
}

QUrl PageFolders::addressOfStandIn(const QString &pageFile, const QString &folder)
{
    const QFileInfo page(pageFile);
    return addressIn(folderPath(folder), page.fileName(), page.absoluteFilePath());
}

QUrl PageFolders::addressIn(const QString &folder, const QString &name, const QString &standInFile)
{
    const QString key = standInFile.isEmpty() ? folder : folder + QChar(0) + name + QChar(0) + standInFile;
    QString token = m_tokens.value(key);
    if (token.isEmpty()) {
        token = newToken();
        m_tokens.insert(key, token);
        m_folders.insert(token, {folder, standInFile.isEmpty() ? QString() : name, standInFile});
    }
    QUrl address;
    address.setScheme(QString::fromLatin1(Scheme));
    address.setHost(token);
    address.setPath(u'/' + name, QUrl::DecodedMode);
    return address;
}

const PageFolders::Folder *PageFolders::folderOf(const QUrl &address) const
{
    if (address.scheme() != QLatin1String(Scheme))
        return nullptr;
    const auto found = m_folders.constFind(address.host());
    return found == m_folders.constEnd() ? nullptr : &*found;
}

QUrl PageFolders::localAddress(const QUrl &address) const
{
    const Folder *folder = folderOf(address);
    if (!folder)
        return address;
    const QString relative = address.path(QUrl::FullyDecoded).mid(1);
    QUrl local = QUrl::fromLocalFile(!folder->standInName.isEmpty() && relative == folder->standInName
                                         ? folder->standInFile
                                         : folder->path + u'/' + relative);
    if (address.hasFragment())
        local.setFragment(address.fragment(QUrl::FullyEncoded), QUrl::StrictMode);
    return local;
}

PageFolders::Opened PageFolders::open(const QUrl &address) const
{
    Opened opened;
    const Folder *folder = folderOf(address);
    if (!folder) {
        opened.refusal = Refusal::UnknownFolder;
        return opened;
    }
    const QString relative = address.path(QUrl::FullyDecoded).mid(1);
    QString path;
    if (!folder->standInName.isEmpty() && relative == folder->standInName) {
        path = folder->standInFile;
    } else {
        const QStringList parts = relative.split(u'/', Qt::SkipEmptyParts);
        if (parts.isEmpty()) {
            opened.refusal = Refusal::NotAFile;
            return opened;
        }
        if (hasHiddenPart(parts)) {
            opened.refusal = Refusal::Outside;
            return opened;
        }
        path = QFileInfo(folder->path + u'/' + parts.join(u'/')).canonicalFilePath();
        if (path.isEmpty()) {
            opened.refusal = Refusal::Missing;
            return opened;
        }
        const std::optional<QString> inside = under(folder->path, path);
        if (!inside || hasHiddenPart(inside->split(u'/'))) {
            opened.refusal = Refusal::Outside;
            return opened;
        }
    }
    auto file = std::make_unique<QFile>();
    opened.refusal = openRegularFile(path, *file);
    if (opened.refusal == Refusal::None) {
        opened.mimeType = mimeTypeOf(relative);
        if (isText(opened.mimeType) && holdsUtf8(*file))
            opened.mimeType += ";charset=utf-8";
        opened.file = std::move(file);
    }
    return opened;
}

QByteArray PageFolders::mimeTypeOf(const QString &fileName)
{
    // The names the preview opens pages by; the shared database knows .shtml as no page.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("htm") || suffix == QLatin1String("html") || suffix == QLatin1String("shtml"))
        return "text/html";
    static const QMimeDatabase database;
    const QMimeType type = database.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    return type.isValid() && !type.isDefault() ? type.name().toLatin1() : QByteArray("application/octet-stream");
}
