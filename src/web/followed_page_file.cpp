#include "web/followed_page_file.h"
#include "platform/failure.h"
#include "text/whole_file_write.h"
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {
const QString PageName = QStringLiteral("document.html");
}

FollowedPageFile::FollowedPageFile() = default;
FollowedPageFile::~FollowedPageFile() = default;

QUrl FollowedPageFile::write(const QString &html)
{
    if (!m_folder) {
        QString parent = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (parent.isEmpty())
            parent = QDir::tempPath();
        auto folder = std::make_unique<QTemporaryDir>(QDir(parent).filePath(QStringLiteral("tagloom-preview-XXXXXX")));
        if (!folder->isValid())
            throw Failure(QStringLiteral("Cannot create the preview folder in \"%1\". %2")
                              .arg(QDir::toNativeSeparators(parent), folder->errorString()));
        m_folder = std::move(folder);
    }
    const QString path = m_folder->filePath(PageName);
    // The byte-order mark wins over any charset the page declares: the bytes are UTF-8 whatever it says.
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + html.toUtf8();
    if (const std::optional<QString> reason = WholeFileWrite::write(path, bytes))
        throw Failure(QStringLiteral("Cannot write file \"%1\". %2")
                          .arg(QDir::toNativeSeparators(path), *reason));
    return QUrl::fromLocalFile(path);
}
