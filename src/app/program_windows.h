#pragma once
#include "app/close_sequence.h"
#include "shell/main_window.h"
#include <memory>
#include <vector>

// The seven windows of the program, created hidden in their fixed order and
// destroyed together at the end without running their close handlers.
class IniFollowSetting;
class WindowsOnScreen;

class ProgramWindows {
public:
    ProgramWindows();
    ~ProgramWindows();
    TForm1 &main() { return *m_form1; }
    CloseSequence &closeSequence() { return *m_closeSequence; }
    // All seven, in the order of their creation.
    std::vector<QWidget *> inOrder() const;

private:
    std::unique_ptr<TForm1> m_form1;
    std::unique_ptr<CloseSequence> m_closeSequence;
    std::vector<std::unique_ptr<QWidget>> m_others;
    std::unique_ptr<IniFollowSetting> m_followSetting;
    std::unique_ptr<WindowsOnScreen> m_onScreen;
};
