#pragma once
#include "shell/main_window.h"
#include <memory>
#include <vector>

// The seven windows of the program, created hidden in their fixed order and
// destroyed together at the end without running their close handlers.
class ProgramWindows {
public:
    ProgramWindows();
    ~ProgramWindows();
    TForm1 &main() { return *m_form1; }

private:
    std::unique_ptr<TForm1> m_form1;
    std::vector<std::unique_ptr<QWidget>> m_others;
};
