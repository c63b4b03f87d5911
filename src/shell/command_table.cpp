/*
 * Holds the fixed table of the main window's commands, from which CommandControls makes its
 * actions, buttons and menu items. The order of the rows carries two rules at once: a command's
 * number is the index of its row, so a lookup needs no search, and menu items are added in the
 * order the rows are read. Compile-time checks keep the table in step with the Command
 * enumerators. To add a command, put its enumerator before Count and its row at the same position;
 * to move one, move both. The handlers are TForm1 members, so its full definition is needed here.
 */
#include "shell/command_table.h"
#include "shell/main_window.h"
#include <array>

namespace {
using C = Command;
using F = TForm1;

// Fields left out decide which controls a command gets: LaunchCount has a button but no menu or
// panel item, LaunchCountMessage has both items but no button, and each runs its own handler.
// Button numbers only form object names and follow no order; position comes from place. Slot 28,
// for example, gives x = 8 + 24 * 28 = 680, and buttons 23 wide leave a gap of one pixel. A key
// may be bound by one row only: PanelToggle binds Ctrl+F3, so EditorColour, which shows the same
// key, carries ShortcutTaken. Initialisers must keep the field order of CommandRow.
constexpr auto rows = std::to_array<CommandRow>({
    {.command = C::Open, .button = 1, .place = firstRow(0), .hint = "Открыть", .icon = "open", .menu = "N1",
     .item = "N2", .caption = "Открыть", .shortcut = "Ctrl+O", .panelCaption = "Открыть",
     .panelShortcut = "Ctrl+O", .handler = &F::SpeedButton1Click},
    {.command = C::New, .button = 2, .place = firstRow(1), .hint = "Новый", .icon = "new", .menu = "N1",
     .item = "N3", .caption = "Новый документ", .shortcut = "Ctrl+N", .panelCaption = "Новый",
     .panelShortcut = "Ctrl+N", .handler = &F::SpeedButton2Click},
    {.command = C::Preview, .button = 3, .place = firstRow(2), .hint = "Просмотр", .icon = "preview",
     .menu = "N1", .item = "N4", .caption = "Просмотр", .shortcut = "F12", .panelCaption = "Просмотр",
     .panelShortcut = "F12", .handler = &F::SpeedButton3Click},
    {.command = C::Save, .button = 4, .place = firstRow(3), .hint = "Сохранить ", .icon = "save",
     .menu = "N1", .item = "N5", .caption = "Сохранить", .shortcut = "Ctrl+S", .panelCaption = "Сохранить",
     .panelShortcut = "Ctrl+S", .handler = &F::SpeedButton4Click},
    {.command = C::SaveAs, .button = 5, .place = firstRow(4), .hint = "Сохранить как...", .icon = "save-as",
     .menu = "N1", .item = "N6", .caption = "Сохранить как...", .shortcut = "Ctrl+W",
     .panelCaption = "Сохранить как...", .panelShortcut = "Ctrl+W", .handler = &F::SpeedButton5Click},
    {.command = C::Print, .button = 6, .place = firstRow(5), .hint = "Печать", .icon = "print",
     .menu = "N1", .item = "N10", .caption = "Печать", .shortcut = "Ctrl+P", .menuStyle = SeparatorBefore,
     .panelCaption = "Печать", .panelShortcut = "Ctrl+P", .handler = &F::SpeedButton6Click},
    {.command = C::PageSetup, .button = 7, .place = firstRow(6), .hint = "Параметры страницы",
     .icon = "page-setup", .menu = "N1", .item = "N8", .caption = "Параметры страницы",
     .shortcut = "Ctrl+L", .handler = &F::SpeedButton7Click},
    {.command = C::Exit, .button = 8, .place = firstRow(7), .hint = "Выход", .icon = "exit", .menu = "N1",
     .item = "N11", .caption = "Выход", .shortcut = "Esc", .menuStyle = SeparatorBefore,
     .panelCaption = "Выход", .panelShortcut = "Esc", .handler = &F::SpeedButton8Click},
    {.command = C::Copy, .button = 12, .place = firstRow(8), .hint = "Копировать", .icon = "copy",
     .menu = "N12", .item = "N13", .caption = "Копировать", .shortcut = "Ctrl+C",
     .panelCaption = "Копировать", .panelShortcut = "Ctrl+C", .handler = &F::SpeedButton12Click},
    {.command = C::Cut, .button = 13, .place = firstRow(9), .hint = "Вырезать", .icon = "cut",
     .menu = "N12", .item = "N14", .caption = "Вырезать", .shortcut = "Ctrl+X", .panelCaption = "Вырезать ",
     .panelShortcut = "Ctrl+X", .handler = &F::SpeedButton13Click},
    {.command = C::Paste, .button = 14, .place = firstRow(10), .hint = "Вставить", .icon = "paste",
     .menu = "N12", .item = "N15", .caption = "Вставить", .shortcut = "Ctrl+V", .panelCaption = "Вставить",
     .panelShortcut = "Ctrl+V", .handler = &F::SpeedButton14Click},
    {.command = C::SelectAll, .button = 15, .place = firstRow(11), .hint = "Выбрать всё",
     .icon = "select-all", .menu = "N12", .item = "N17", .caption = "Выбрать всё", .shortcut = "Ctrl+A",
     .menuStyle = SeparatorBefore, .panelCaption = "Выбрать всё", .panelShortcut = "Ctrl+A",
     .handler = &F::SpeedButton15Click},
    {.command = C::Delete, .button = 16, .place = firstRow(12), .hint = "Удалить", .icon = "delete",
     .menu = "N12", .item = "N18", .caption = "Удалить", .shortcut = "Del", .panelCaption = "Удалить",
     .panelShortcut = "Del", .handler = &F::SpeedButton16Click},
    {.command = C::Undo, .button = 17, .place = firstRow(13), .hint = "Отмена", .icon = "undo",
     .menu = "N12", .item = "N19", .caption = "Отмена", .shortcut = "Ctrl+Z", .panelCaption = "Отмена",
     .panelShortcut = "Ctrl+Z", .handler = &F::SpeedButton17Click},
    {.command = C::Find, .button = 18, .place = firstRow(14), .hint = "Найти", .icon = "find",
     .menu = "N12", .item = "N21", .caption = "Найти", .shortcut = "Ctrl+F", .menuStyle = SeparatorBefore,
     .panelCaption = "Найти", .panelShortcut = "Ctrl+F", .handler = &F::SpeedButton18Click},
    {.command = C::Replace, .button = 19, .place = firstRow(15), .hint = "Переместить", .icon = "replace",
     .menu = "N12", .item = "N22", .caption = "Замена", .shortcut = "Ctrl+R", .panelCaption = "Замена",
     .panelShortcut = "Ctrl+R", .handler = &F::SpeedButton19Click},
    {.command = C::InsertDate, .button = 20, .place = firstRow(16), .hint = "Вставить дату",
     .icon = "insert-date", .menu = "N12", .item = "N24", .caption = "Дата", .shortcut = "Ctrl+D",
     .menuStyle = SeparatorBefore, .panelCaption = "Дата", .panelShortcut = "Ctrl+D",
     .handler = &F::SpeedButton20Click},
    {.command = C::InsertTime, .button = 21, .place = firstRow(17), .hint = "Вставить время",
     .icon = "insert-time", .menu = "N12", .item = "N25", .caption = "Время", .shortcut = "Ctrl+T",
     .panelCaption = "Время", .panelShortcut = "Ctrl+T", .handler = &F::SpeedButton21Click},
    {.command = C::About, .button = 10, .place = firstRow(18), .hint = "О...", .icon = "about", .menu = "",
     .item = "N26", .caption = "О...", .shortcut = "Ctrl+Alt+H", .panelCaption = "О...",
     .panelShortcut = "Ctrl+Alt+H", .handler = &F::SpeedButton10Click},
    {.command = C::PanelToggle, .button = 22, .place = firstRow(19), .hint = "Панель", .icon = "panel",
     .menu = "N27", .item = "N30", .caption = "Панель", .shortcut = "Ctrl+F3", .menuStyle = CheckedAtStart,
     .panelCaption = "Панель", .panelShortcut = "Ctrl+F3", .handler = &F::N30Click},
    {.command = C::Internet, .button = 23, .place = firstRow(20), .hint = "Интернет", .icon = "internet",
     .menu = "N27", .item = "N31", .caption = "Интернет", .shortcut = "Shift+F1",
     .panelCaption = "Интернет", .panelShortcut = "Shift+F1", .handler = &F::SpeedButton23Click},
    {.command = C::LaunchCount, .button = 24, .place = firstRow(21), .hint = "Количество запусков",
     .icon = "launch-count", .handler = &F::SpeedButton24Click},
    {.command = C::LaunchCountMessage, .menu = "N27", .item = "N32", .caption = "Количество запусков",
     .shortcut = "Shift+F2", .panelCaption = "Количество запусков", .panelShortcut = "Shift+F2",
     .handler = &F::N32Click},
    {.command = C::LineCount, .button = 25, .place = firstRow(22), .hint = "Количество строк",
     .icon = "line-count", .menu = "N27", .item = "N33", .caption = "Количество строк",
     .shortcut = "Shift+F3", .panelCaption = "Количество строк", .panelShortcut = "Shift+F3",
     .handler = &F::SpeedButton25Click},
    {.command = C::InsertFileName, .button = 26, .place = firstRow(23), .hint = "Вставить имя файла",
     .icon = "insert-file-name", .menu = "N28", .item = "N34", .caption = "Вставить имя файла",
     .shortcut = "Ctrl+E", .panelCaption = "Вставить имя файла", .panelShortcut = "Ctrl+E",
     .handler = &F::SpeedButton26Click},
    {.command = C::EditorColour, .button = 27, .place = firstRow(24), .hint = "Цвет",
     .icon = "editor-colour", .menu = "N28", .item = "N35", .caption = "Цвет", .shortcut = "Ctrl+F3",
     .menuStyle = ShortcutTaken, .panelCaption = "Цвет ", .panelShortcut = "Ctrl+F3",
     .handler = &F::SpeedButton27Click},
    {.command = C::EditorFont, .button = 28, .place = firstRow(25), .hint = "Шрифт", .icon = "editor-font",
     .menu = "N28", .item = "N36", .caption = "Шрифт", .shortcut = "Ctrl+F4", .panelCaption = "Шрифт",
     .panelShortcut = "Ctrl+F4", .handler = &F::SpeedButton28Click},
    {.command = C::SkeletonPage, .button = 29, .place = firstRow(26), .hint = "Автогенерация",
     .icon = "skeleton-page", .menu = "N28", .item = "N38", .caption = "Автогенерация",
     .shortcut = "Alt+Shift+Backspace", .panelCaption = "Автогенерация",
     .panelShortcut = "Alt+Shift+Backspace", .handler = &F::SpeedButton29Click},
    {.command = C::Help, .button = 30, .place = firstRow(27), .hint = "Помощь", .icon = "help",
     .menu = "N28", .item = "N37", .caption = "Помощь", .shortcut = "F1", .panelCaption = "Помощь",
     .panelShortcut = "F1", .handler = &F::SpeedButton30Click},
    {.command = C::TablePage, .button = 31, .place = firstRow(28),
     .hint = "Автогенерация на основе баз данных", .icon = "table-page", .menu = "N28", .item = "N39",
     .caption = "Автогенерация на основе баз данных", .shortcut = "Ctrl+Alt+A",
     .panelCaption = "Автогенерация на основе баз данных", .panelShortcut = "Ctrl+Alt+A",
     .handler = &F::SpeedButton31Click},
    {.command = C::InsertFile, .button = 33, .place = secondRow(312), .hint = "Вставить файл",
     .icon = "insert-file", .menu = "N28", .item = "N29", .caption = "Вставить файл",
     .shortcut = "Shift+F9", .panelCaption = "Вставить файл", .panelShortcut = "Shift+F9",
     .handler = &F::SpeedButton33Click},
    {.command = C::OpenAddress, .button = 9, .place = secondRow(200), .hint = "Искать",
     .icon = "open-address", .handler = &F::SpeedButton9Click},
    {.command = C::Sites, .button = 32, .place = secondRow(288), .hint = "Вызов сайтов", .icon = "sites",
     .handler = &F::SpeedButton32Click},
    {.command = C::TimerOff, .button = 34, .place = secondRow(336), .hint = "Выключить таймер",
     .icon = "timer-off", .handler = &F::SpeedButton34Click},
    {.command = C::TimerOn, .button = 35, .place = secondRow(360), .hint = "Включть таймер",
     .icon = "timer-on", .handler = &F::SpeedButton35Click},
    {.command = C::JumpToPairTag, .menu = "N28", .item = "JumpToPairTagItem",
     .caption = "Перейти к парному тегу", .shortcut = "Ctrl+J", .menuStyle = SeparatorBefore,
     .handler = &F::JumpToPairTagClick},
    {.command = C::CheckHtml, .menu = "N28", .item = "CheckHtmlItem", .caption = "Проверить HTML",
     .shortcut = "", .handler = &F::CheckHtmlClick},
});

// Compares each row's command with its index while compiling. If the rows of Open and New were
// swapped, row 0 would hold New while index 0 stands for Open, and the result would be false.
// Without this check such a swap would build, and commandRow(Command::Open) would return the row
// of New.
constexpr bool eachRowInItsPlace()
{
    // The enumerators have no explicit values, so they count up from 0 and the cast turns index 0
    // into Open, 1 into New and so on. Giving one a value of its own would break this match.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].command != static_cast<Command>(i))
            return false;
    return true;
}
// Count stands last, so its value is the number of commands: CheckHtml is 36 and Count is 37. An
// enumerator added at the end without a row makes 38 against 37 rows and stops the build. The
// order check alone would miss that, since it visits only the rows that exist.
static_assert(rows.size() == static_cast<std::size_t>(Command::Count), "one row per command");
// With the size check this leaves exactly one row for each command. A row missing from the middle,
// or given twice, shifts the rows after it and fails here.
static_assert(eachRowInItsPlace(), "row i is the row of command i");
} // namespace

// Gives a read-only view of the table without copying it. The rows live as long as the program, so
// references and pointers to them stay valid; CommandControls collects such pointers to sort the
// buttons.
std::span<const CommandRow> commandRows()
{
    return rows;
}

// Indexes the table directly, without a range check. Command::Count must not be passed: it is 37,
// one past the last row at 36.
const CommandRow &commandRow(Command command)
{
    return rows[static_cast<std::size_t>(command)];
}

// Supplies the captions for the submenus that command rows refer to by name. The order here does
// not set the order on the menu bar: CommandControls adds a submenu when it reaches the first row
// naming it, so N1 comes with Open, N12 with Copy, N27 with PanelToggle and N28 with
// InsertFileName. A new submenu name used in a command row needs an entry here as well, and no
// compile-time check covers that.
const QList<MenuBarRow> &submenus()
{
    // This local list hides the command table of the same name. Being static, it is built on the
    // first call and is the same object on every call; CommandControls::submenu depends on that,
    // because it takes begin() and end() from separate calls.
    static const QList<MenuBarRow> rows = {
        {"N1", "Файл"}, {"N12", "Правка"}, {"N27", "Сообщения"}, {"N28", "Сервис"},
    };
    return rows;
}
