#pragma once
#include "shell/close_requests.h"
#include <functional>
#include <memory>

class FileDialog;
class Document;
class QWidget;
class TForm1;

// How the program ends. Closing the main window writes the settings, asks about
// unsaved changes and ends the program; Exit asks first and, answered Yes, ends
// at once without writing the settings.
class CloseSequence : public CloseRequests {
public:
    CloseSequence(QWidget *window, Document &document, FileDialog &saveDialog, std::function<void()> writeSettings);
    // A close sequence for the main window, installed in it.
    static std::unique_ptr<CloseSequence> installIn(TForm1 &window);

    bool closeRequested() override;
    void exitRequested() override;

    bool closeAccepted() const { return m_closeAccepted; } // the close path ran to its end
    bool endedByExit() const { return m_endedByExit; }     // Exit answered Yes

private:
    [[nodiscard]] bool maybeSave();         // false when the document chosen could not be written
    bool userLetsChangesGo();               // the unsaved-changes prompt answered Yes
    [[nodiscard]] bool saveThroughDialog(); // a cancelled dialog counts as done

    QWidget *m_window;
    Document &m_document;
    FileDialog &m_saveDialog;
    std::function<void()> m_writeSettings;
    bool m_closeAccepted = false;
    bool m_endedByExit = false;
};
