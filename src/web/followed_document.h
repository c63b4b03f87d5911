// What the preview window needs of the main window's document to follow it.
#pragma once
#include <QObject>
#include <QString>

class FollowedDocument : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QString text() const = 0;
    // The file the document is saved to; empty for one never saved.
    virtual QString savePath() const = 0;

signals:
    // The text changed by an edit.
    void changed();
    // The document was given a whole text of its own: another file opened, a
    // new document, the file read again.
    void replaced();
};

// Where the preview window keeps whether it follows the document.
class FollowSetting {
public:
    virtual ~FollowSetting() = default;
    virtual bool isOn() const = 0;
    virtual void setOn(bool on) = 0; // throws Failure when it cannot be kept
};
