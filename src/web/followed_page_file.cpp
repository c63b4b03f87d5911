/*
 * Writes each version of the page to the same file name in a temporary folder, which the first
 * write makes and later ones reuse. The address thus stays the same from one write to the next,
 * and the folder is removed with the object that owns it.
 */
#include "web/followed_page_file.h"
#include "text/whole_file_write.h"
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {
const QString PageName = QStringLiteral("document.html");
}

FollowedPageFile::FollowedPageFile() = default;
// Defined here, where QTemporaryDir is complete, as unique_ptr needs to delete it; the header only
// declares the class.
FollowedPageFile::~FollowedPageFile() = default;

Outcome FollowedPageFile::write(const QString &html)
{
    if (!m_folder) {
        QString parent = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (parent.isEmpty())
            parent = QDir::tempPath();
        auto folder = std::make_unique<QTemporaryDir>(QDir(parent).filePath(QStringLiteral("tagloom-preview-XXXXXX")));
        // m_folder is set only after this check, so a failed creation leaves address empty and the
        // next write tries again.
        if (!folder->isValid())
            return Outcome::failure(QStringLiteral("Cannot create the preview folder in \"%1\". %2")
                                        .arg(QDir::toNativeSeparators(parent), folder->errorString()));
        m_folder = std::move(folder);
    }
    const QString path = pagePath();
    // The byte-order mark wins over any charset the page declares: the bytes are UTF-8 whatever it says.
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + html.toUtf8();
    if (const Outcome written = WholeFileWrite::write(path, bytes); written.failed())
        return Outcome::failure(
            QStringLiteral("Cannot write file \"%1\". %2").arg(QDir::toNativeSeparators(path), written.reason()));
    return Outcome::success();
}

QString FollowedPageFile::pagePath() const
{
    return m_folder ? m_folder->filePath(PageName) : QString();
}

QUrl FollowedPageFile::address() const
{
    // The folder alone decides this, so only the outcome of write tells whether the page itself is
    // there.
    return m_folder ? QUrl::fromLocalFile(pagePath()) : QUrl();
}
