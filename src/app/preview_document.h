// The main window's document and the settings file, as the preview window sees them.
#pragma once
#include "web/followed_document.h"

class TForm1;

class EditorDocument : public FollowedDocument {
    Q_OBJECT
public:
    explicit EditorDocument(TForm1 &form);
    QString text() const override;
    QString savePath() const override;

private:
    TForm1 &m_form;
};

// Kept in the section PREVIEW of the settings file, key Follow (0 or 1).
class IniFollowSetting : public FollowSetting {
public:
    bool isOn() const override;
    void setOn(bool on) override;
};
