#include "web/followed_page_file.h"
#include "platform/failure.h"
#include "text/whole_file_write.h"
#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

const QString PageName = QStringLiteral("document.html");

// The start tag of `name`, attributes and all; it must not match a longer
// name (<header> for head).
QRegularExpression startTag(const QString &name)
{
    return QRegularExpression(QStringLiteral("<%1(?:\\s[^>]*)?>").arg(name),
                              QRegularExpression::CaseInsensitiveOption);
}

} // namespace

FollowedPageFile::FollowedPageFile() = default;
FollowedPageFile::~FollowedPageFile() = default;

QString FollowedPageFile::withBase(const QString &html, const QUrl &baseUrl)
{
    static const QRegularExpression ownBase(QStringLiteral("<base\\s[^>]*\\bhref\\s*="),
                                            QRegularExpression::CaseInsensitiveOption);
    if (html.contains(ownBase))
        return html;
    const QString base = QStringLiteral("<base href=\"%1\">")
                             .arg(QString::fromLatin1(baseUrl.toEncoded()).toHtmlEscaped());
    static const QRegularExpression head = startTag(QStringLiteral("head"));
    static const QRegularExpression root = startTag(QStringLiteral("html"));
    static const QRegularExpression doctype(QStringLiteral("^\\s*<!doctype[^>]*>"),
                                            QRegularExpression::CaseInsensitiveOption);
    for (const QRegularExpression *place : {&head, &root, &doctype}) {
        const QRegularExpressionMatch found = place->match(html);
        if (found.hasMatch())
            return QString(html).insert(found.capturedEnd(), base);
    }
    return base + html;
}

QUrl FollowedPageFile::write(const QString &html, const QUrl &baseUrl)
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
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + withBase(html, baseUrl).toUtf8();
    if (const std::optional<QString> reason = WholeFileWrite::write(path, bytes))
        throw Failure(QStringLiteral("Cannot write file \"%1\". %2")
                          .arg(QDir::toNativeSeparators(path), *reason));
    return QUrl::fromLocalFile(path);
}
