/*
 * Turns the document's signals into render signals through one single-shot timer. An edit restarts
 * it with the quiet interval, a replacement with zero, and renderNow sends the text with its base
 * address. m_replaced keeps the replacement mark until a render goes out.
 */
#include "web/document_follower.h"
#include "web/followed_document.h"
#include <QDir>
#include <QFileInfo>
#include <utility>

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
    if (m_document) {
        connect(m_document, &FollowedDocument::changed, this, &DocumentFollower::documentChanged);
        connect(m_document, &FollowedDocument::replaced, this, &DocumentFollower::documentReplaced);
    }
}

void DocumentFollower::setOn(bool on)
{
    m_on = on;
    // A pending edit is dropped both ways: when turning on, the render below already carries the
    // latest text.
    m_quiet.stop();
    if (on)
        renderAnew();
}

QUrl DocumentFollower::baseUrlFor(const QString &savePath, const QString &workingFolder)
{
    const QString folder = savePath.isEmpty() ? QDir(workingFolder).absolutePath()
                                              : QFileInfo(savePath).absoluteDir().absolutePath();
    // Without the final slash, "pic.png" against "/home/u/site" would resolve to
    // "/home/u/pic.png". The root folder already ends with one.
    return QUrl::fromLocalFile(folder.endsWith(u'/') ? folder : folder + u'/');
}

void DocumentFollower::documentChanged()
{
    // Each edit restarts the wait: edits at 0, 200 and 400 ms give one render at about 700. The
    // interval is passed explicitly because start(0) in documentReplaced changes the timer's own.
    if (m_on)
        m_quiet.start(QuietMilliseconds);
}

// On the next turn of the event loop: the document learns its new file name
// only after its text has been replaced.
void DocumentFollower::documentReplaced()
{
    if (!m_on)
        return;
    m_replaced = true;
    m_quiet.start(0);
}

void DocumentFollower::renderAnew()
{
    m_replaced = true;
    renderNow();
}

void DocumentFollower::renderNow()
{
    m_quiet.stop();
    if (!m_on || !m_document)
        return;
    // The exchange clears the mark only when a render really follows; the early return above
    // leaves it for the next one. An edit arriving before a queued replacement is rendered
    // therefore still goes out as Replaced.
    const DocumentShowing showing = std::exchange(m_replaced, false) ? DocumentShowing::Replaced
                                                                      : DocumentShowing::Edited;
    emit render(m_document->text(), baseUrlFor(m_document->savePath(), QDir::currentPath()), showing);
}
