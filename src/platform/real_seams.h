#pragma once
#include "base/clock.h"
#include "platform/dialog_runner.h"
#include "platform/file_chooser.h"
#include "platform/message_boxes.h"
#include "platform/system_facts.h"
#include "platform/table_choice_prompt.h"
#include "platform/tray.h"
#include "platform/web_view.h"
#include <QStringList>
#include <optional>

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

// A list dialog.
class RealTableChoicePrompt : public TableChoicePrompt {
public:
    std::optional<QString> choose(QWidget *parent, const QStringList &tableNames) override;
};

class RealSystemFacts : public SystemFacts {
public:
    std::optional<quint64> totalMemoryBytes() const override;
    std::optional<QString> ownerName() const override;
    std::optional<QString> productName() const override;
};

class RealTray : public Tray {
public:
    bool isAvailable() const override;
    TrayIcon *createIcon(QObject *parent) override;
};

// Loads the web-view plugin the first time a view is asked for (or a window
// readied for one, when views draw through the GPU).
class PluginWebViewFactory : public WebViewFactory {
public:
    // The plugin files tried in turn; none given: beside the program, then the installed folders.
    explicit PluginWebViewFactory(QStringList candidates = {});
    // Chosen for this machine (ViewDrawingChoice) unless set before the plugin loads.
    ViewDrawing drawing();
    void setDrawing(ViewDrawing drawing) override;
    void prepareWindow(QWidget *window) override;
    std::unique_ptr<WebView> create(QWidget *parent) override;
    // The plugin, loaded on the first call; throws Failure when it cannot be.
    WebViewFactory &loaded();

private:
    QStringList m_candidates;
    std::optional<ViewDrawing> m_drawing;
    WebViewFactory *m_loaded = nullptr;
};
