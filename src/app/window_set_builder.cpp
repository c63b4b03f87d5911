/*
 * Creates the main window and runs its FormCreate(), then makes six more windows in a fixed order
 * and hands them over as a WindowSet. Destruction is explicit too: the six go first, the main
 * window after them.
 */
#include "app/window_set_builder.h"
#include "generators/tform6.h"
#include "generators/tform7.h"
#include "info/tform4.h"
#include "info/tform5.h"
#include "platform/message_boxes.h"
#include "web/tform2.h"
#include "web/tform3.h"

ProgramWindows::ProgramWindows()
{
    m_form1 = std::make_unique<TForm1>();
    m_form1->FormCreate();
    WindowSet set;
    auto create = [this](auto make) -> QWidget * {
        QWidget *window = nullptr;
        // A failed make() leaves window null, and that null still takes its place in m_others and
        // in the set.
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
    if (auto *skeleton = qobject_cast<TForm7 *>(set.form7))
        skeleton->setViewOwner(set.form2);
    m_form1->setWindowSet(set);
}

ProgramWindows::~ProgramWindows()
{
    m_others.clear();
    m_form1.reset();
}
