#pragma once
#include "shell/banner_random.h"
#include "settings/settings_store.h"
#include <QObject>

class Memo;
class QLabel;
class QWidget;
class StatusBar;
class ToolbarPanel;

// The controls whose looks the settings file keeps and the clock refreshes.
struct SettingsControls {
    QWidget *window;
    Memo &memo;
    ToolbarPanel &toolbar;
    QLabel &banner;
    StatusBar &lowerBar;  // clock, date, last run, launches
    StatusBar &editorBar; // font, size, character count, opened file
};

// Reads and writes the settings file, keeps the launch count, ticks the clock
// into the status bars and the banner, and shows the count boxes.
class SettingsAndClock : public QObject {
    Q_OBJECT
public:
    explicit SettingsAndClock(const SettingsControls &controls);

    void readSettings();  // shows its own box when the file cannot be read
    void writeSettings(); // throws Failure
    void sizeStatusPanels();
    void tick();
    void showLaunchCount();
    void showLaunchCountMessage();
    void showLineCount();

    int launchCount() const { return m_launchCount; }

private:
    SettingsValues currentLooks(const SettingsValues &base) const;
    void applyLooks(const SettingsValues &values);

    SettingsControls m_controls;
    int m_launchCount = 0; // earlier runs that ended through the close path
    BannerRandom m_random;
    // The colour values last read or applied; a control still showing one of
    // them writes it back unchanged (system colours keep their number).
    SettingsValues m_remembered;
};
