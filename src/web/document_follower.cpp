#include "web/document_follower.h"
#include "web/followed_document.h"
#include <QDir>
#include <QFileInfo>

DocumentFollower::DocumentFollower(QObject *parent) : QObject(parent)
{
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(QuietMilliseconds);
    connect(&m_quiet, &QTimer::timeout, this, &DocumentFollower::renderNow);
}

void DocumentFollower::setDocument(FollowedDocument *document)
{
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
    m_document = document;
    if (m_document)
        connect(m_document, &FollowedDocument::changed, this, &DocumentFollower::documentChanged);
}

void DocumentFollower::setOn(bool on)
{
    m_on = on;
    m_quiet.stop();
    if (on)
        renderNow();
}

QUrl DocumentFollower::baseUrlFor(const QString &savePath, const QString &workingFolder)
{
    const QString folder = savePath.isEmpty() ? QDir(workingFolder).absolutePath()
                                              : QFileInfo(savePath).absoluteDir().absolutePath();
    return QUrl::fromLocalFile(folder.endsWith(u'/') ? folder : folder + u'/');
}

void DocumentFollower::documentChanged()
{
    if (m_on)
        m_quiet.start();
}

void DocumentFollower::renderNow()
{
    m_quiet.stop();
    if (!m_on || !m_document)
        return;
    emit render(m_document->text(), baseUrlFor(m_document->savePath(), QDir::currentPath()));
}
