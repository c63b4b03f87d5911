#pragma once
#include "shell/close_requests.h"
#include <functional>
#include <memory>

class FileDialog;
class Memo;
class QWidget;
class TForm1;

// How the program ends. Closing the main window writes the settings, asks about
// unsaved changes and ends the program; Exit asks first and, answered Yes, ends
// at once without writing the settings.
class CloseSequence : public CloseRequests {
public:
    // keepText runs before the program ends with the document's changes unsaved.
    CloseSequence(QWidget *window, Memo &document, FileDialog &saveDialog, std::function<void()> writeSettings,
                  std::function<void()> keepText = {});
    // A close sequence for the main window, installed in it.
    static std::unique_ptr<CloseSequence> installIn(TForm1 &window);

    bool closeRequested() override;
    void exitRequested() override;

    bool closeAccepted() const { return m_closeAccepted; } // the close path ran to its end
    bool endedByExit() const { return m_endedByExit; }     // Exit answered Yes

private:
    bool maybeSave();         // false when the document chosen could not be written
    void keepUnsavedText();
    bool userLetsChangesGo(); // the unsaved-changes prompt answered Yes
    bool saveThroughDialog(); // a cancelled dialog counts as done

    QWidget *m_window;
    Memo &m_document;
    FileDialog &m_saveDialog;
    std::function<void()> m_writeSettings;
    std::function<void()> m_keepText;
    bool m_closeAccepted = false;
    bool m_endedByExit = false;
};
