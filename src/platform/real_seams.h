#pragma once
#include "platform/clock.h"
#include "platform/dialog_runner.h"
#include "platform/file_chooser.h"
#include "platform/launcher.h"
#include "platform/message_boxes.h"

class RealClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

class RealMessageBoxes : public MessageBoxes {
public:
    int show(const BoxRequest &request) override;
};

class RealFileChooser : public FileChooser {
public:
    std::optional<FileChoice> choose(const FileChoiceRequest &request) override;
};

class RealDialogRunner : public DialogRunner {
public:
    std::optional<QColor> askColour(QWidget *parent, const QColor &initial) override;
    std::optional<FontChoice> askFont(QWidget *parent, const FontChoice &initial) override;
    bool askPrint(QWidget *parent, QPrinter &printer) override;
    bool askPageSetup(QWidget *parent, QPrinter &printer) override;
};

// Used until the web subsystem installs the system launcher.
class SilentLauncher : public Launcher {
public:
    void open(QWidget *, const QString &, int) override {}
};
