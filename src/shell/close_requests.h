#pragma once

// What the main window does when asked to close or to exit; the program's
// start-up gives the window its close sequence through this.
class CloseRequests {
public:
    virtual ~CloseRequests() = default;
    // The close path; false keeps the window open.
    virtual bool closeRequested() = 0;
    virtual void exitRequested() = 0;
};
