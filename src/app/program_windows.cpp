/*
 * Creates the main window first and the other six through a guarded helper, then connects them:
 * the close sequence and window set to the main window, the editor document and follow setting to
 * form2, and form2 to form7. The screen watcher comes last, when the list of windows is complete.
 */
#include "app/program_windows.h"
#include "app/preview_document.h"
#include "app/windows_on_screen.h"
#include "pages/table_page_window.h"
#include "pages/skeleton_page_window.h"
#include "info/about_window.h"
#include "info/help_window.h"
#include "platform/message_boxes.h"
#include "web/preview_window.h"
#include "web/site_launcher_window.h"

ProgramWindows::ProgramWindows()
{
    m_form1 = std::make_unique<TForm1>();
    m_closeSequence = CloseSequence::installIn(*m_form1);
    m_form1->FormCreate();
    WindowSet set;
    auto create = [this](auto make) -> QWidget * {
        QWidget *window = nullptr;
        // When the guarded make() fails, window stays null. The null is stored all the same, so
        // the places in m_others keep matching the order of creation.
        runGuarded([&] { window = make(); });
        m_others.emplace_back(window);
        return window;
    };
    set.form2 = create([] { return new TForm2; });
    set.form3 = create([] { return new TForm3; });
    set.form4 = create([] { return new TForm4; });
    set.form5 = create([] { return new TForm5; });
    set.form6 = create([] { return new TForm6; });
    set.form7 = create([] { return new TForm7; });
    m_followSetting = std::make_unique<IniFollowSetting>();
    // qobject_cast gives null for null, so a window that could not be created is passed over.
    if (auto *preview = qobject_cast<TForm2 *>(set.form2))
        preview->setFollowedDocument(new EditorDocument(*m_form1), m_followSetting.get());
    if (auto *skeleton = qobject_cast<TForm7 *>(set.form7))
        skeleton->setViewOwner(set.form2);
    m_form1->setWindowSet(set);
    const std::vector<QWidget *> all = inOrder();
    m_onScreen = std::make_unique<WindowsOnScreen>(QList<QWidget *>(all.begin(), all.end()));
}

ProgramWindows::~ProgramWindows()
{
    m_others.clear();
    // The main window drops its pointer to the close sequence before it is destroyed; the sequence
    // itself is freed later, with the remaining members.
    m_form1->setCloseRequests(nullptr);
    m_form1.reset();
}

std::vector<QWidget *> ProgramWindows::inOrder() const
{
    std::vector<QWidget *> windows{m_form1.get()};
    for (const auto &window : m_others)
        windows.push_back(window.get());
    return windows;
}
