// Re-renders the followed document a short while after its last edit, and at
// once when it is replaced.
#pragma once
#include "platform/web_view.h"
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

class FollowedDocument;

class DocumentFollower : public QObject {
    Q_OBJECT
public:
    static constexpr int QuietMilliseconds = 300;

    explicit DocumentFollower(QObject *parent = nullptr);

    void setDocument(FollowedDocument *document);
    bool isOn() const { return m_on; }
    // Turning on renders at once, as a document replaced; turning off drops a pending render.
    void setOn(bool on);
    // Renders at once when on.
    void renderNow();
    // Renders at once when on, as a document replaced: the page goes wherever
    // it was, and a page that hangs gives way.
    void renderAnew();

    // The folder relative links resolve against: the save path's folder, or
    // the working folder for a document never saved.
    static QUrl baseUrlFor(const QString &savePath, const QString &workingFolder);

signals:
    void render(const QString &html, const QUrl &baseUrl, DocumentShowing showing);

private:
    void documentChanged();
    void documentReplaced();

    QPointer<FollowedDocument> m_document;
    QTimer m_quiet;
    bool m_on = false;
    bool m_replaced = false; // the next render shows a replaced document
};
