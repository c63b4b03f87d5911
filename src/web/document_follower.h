// Re-renders the followed document a short while after its last change.
#pragma once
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
    // Turning on renders at once; turning off drops a pending render.
    void setOn(bool on);
    // Renders at once when on.
    void renderNow();

    // The folder relative links resolve against: the save path's folder, or
    // the working folder for a document never saved.
    static QUrl baseUrlFor(const QString &savePath, const QString &workingFolder);

signals:
    void render(const QString &html, const QUrl &baseUrl);

private:
    void documentChanged();

    QPointer<FollowedDocument> m_document;
    QTimer m_quiet;
    bool m_on = false;
};
