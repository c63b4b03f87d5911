#include "shell/command_table.h"
#include "shell/main_window.h"

namespace {
constexpr ToolbarPlace noButton{};
} // namespace

const QList<CommandRow> &commandRows()
{
    using C = Command;
    using F = TForm1;
    static const QList<CommandRow> rows = {
        // command, button, place, hint, icon,
        //   menu, item, caption, shortcut, menu style, panel caption, panel shortcut, handler(s)
        {C::Open, 1, firstRow(0), "Открыть", "open",
         "N1", "N2", "Открыть", "Ctrl+O", PlainItem, "Открыть", "Ctrl+O", &F::SpeedButton1Click, nullptr},
        {C::New, 2, firstRow(1), "Новый", "new",
         "N1", "N3", "Новый документ", "Ctrl+N", PlainItem, "Новый", "Ctrl+N", &F::SpeedButton2Click, nullptr},
        {C::Preview, 3, firstRow(2), "Просмотр", "preview",
         "N1", "N4", "Просмотр", "F12", PlainItem, "Просмотр", "F12", &F::SpeedButton3Click, nullptr},
        {C::Save, 4, firstRow(3), "Сохранить ", "save",
         "N1", "N5", "Сохранить", "Ctrl+S", PlainItem, "Сохранить", "Ctrl+S", &F::SpeedButton4Click, nullptr},
        {C::SaveAs, 5, firstRow(4), "Сохранить как...", "save-as",
         "N1", "N6", "Сохранить как...", "Ctrl+W", PlainItem, "Сохранить как...", "Ctrl+W",
         &F::SpeedButton5Click, nullptr},
        {C::Print, 6, firstRow(5), "Печать", "print",
         "N1", "N10", "Печать", "Ctrl+P", SeparatorBefore, "Печать", "Ctrl+P", &F::SpeedButton6Click, nullptr},
        {C::PageSetup, 7, firstRow(6), "Параметры страницы", "page-setup",
         "N1", "N8", "Параметры страницы", "Ctrl+L", PlainItem, nullptr, nullptr, &F::SpeedButton7Click, nullptr},
        {C::Exit, 8, firstRow(7), "Выход", "exit",
         "N1", "N11", "Выход", "Esc", SeparatorBefore, "Выход", "Esc", &F::SpeedButton8Click, nullptr},
        {C::Copy, 12, firstRow(8), "Копировать", "copy",
         "N12", "N13", "Копировать", "Ctrl+C", PlainItem, "Копировать", "Ctrl+C", &F::SpeedButton12Click, nullptr},
        {C::Cut, 13, firstRow(9), "Вырезать", "cut",
         "N12", "N14", "Вырезать", "Ctrl+X", PlainItem, "Вырезать ", "Ctrl+X", &F::SpeedButton13Click, nullptr},
        {C::Paste, 14, firstRow(10), "Вставить", "paste",
         "N12", "N15", "Вставить", "Ctrl+V", PlainItem, "Вставить", "Ctrl+V", &F::SpeedButton14Click, nullptr},
        {C::SelectAll, 15, firstRow(11), "Выбрать всё", "select-all",
         "N12", "N17", "Выбрать всё", "Ctrl+A", SeparatorBefore, "Выбрать всё", "Ctrl+A",
         &F::SpeedButton15Click, nullptr},
        {C::Delete, 16, firstRow(12), "Удалить", "delete",
         "N12", "N18", "Удалить", "Del", PlainItem, "Удалить", "Del", &F::SpeedButton16Click, nullptr},
        {C::Undo, 17, firstRow(13), "Отмена", "undo",
         "N12", "N19", "Отмена", "Ctrl+Z", PlainItem, "Отмена", "Ctrl+Z", &F::SpeedButton17Click, nullptr},
        {C::Find, 18, firstRow(14), "Найти", "find",
         "N12", "N21", "Найти", "Ctrl+F", SeparatorBefore, "Найти", "Ctrl+F", &F::SpeedButton18Click, nullptr},
        {C::Replace, 19, firstRow(15), "Переместить", "replace",
         "N12", "N22", "Замена", "Ctrl+R", PlainItem, "Замена", "Ctrl+R", &F::SpeedButton19Click, nullptr},
        {C::InsertDate, 20, firstRow(16), "Вставить дату", "insert-date",
         "N12", "N24", "Дата", "Ctrl+D", SeparatorBefore, "Дата", "Ctrl+D", &F::SpeedButton20Click, nullptr},
        {C::InsertTime, 21, firstRow(17), "Вставить время", "insert-time",
         "N12", "N25", "Время", "Ctrl+T", PlainItem, "Время", "Ctrl+T", &F::SpeedButton21Click, nullptr},
        {C::About, 10, firstRow(18), "О...", "about",
         "", "N26", "О...", "Ctrl+Alt+H", PlainItem, "О...", "Ctrl+Alt+H", &F::SpeedButton10Click, nullptr},
        {C::PanelToggle, 22, firstRow(19), "Панель", "panel",
         "N27", "N30", "Панель", "Ctrl+F3", CheckedAtStart, "Панель", "Ctrl+F3",
         &F::SpeedButton22Click, &F::N30Click},
        {C::Internet, 23, firstRow(20), "Интернет", "internet",
         "N27", "N31", "Интернет", "Shift+F1", PlainItem, "Интернет", "Shift+F1", &F::SpeedButton23Click, nullptr},
        {C::LaunchCount, 24, firstRow(21), "Количество запусков", "launch-count",
         nullptr, nullptr, nullptr, nullptr, PlainItem, nullptr, nullptr, &F::SpeedButton24Click, nullptr},
        {C::LaunchCountMessage, 0, noButton, nullptr, nullptr,
         "N27", "N32", "Количество запусков", "Shift+F2", PlainItem, "Количество запусков", "Shift+F2",
         &F::N32Click, nullptr},
        {C::LineCount, 25, firstRow(22), "Количество строк", "line-count",
         "N27", "N33", "Количество строк", "Shift+F3", PlainItem, "Количество строк", "Shift+F3",
         &F::SpeedButton25Click, nullptr},
        {C::InsertFileName, 26, firstRow(23), "Вставить имя файла", "insert-file-name",
         "N28", "N34", "Вставить имя файла", "Ctrl+E", PlainItem, "Вставить имя файла", "Ctrl+E",
         &F::SpeedButton26Click, nullptr},
        {C::EditorColour, 27, firstRow(24), "Цвет", "editor-colour",
         "N28", "N35", "Цвет", "Ctrl+F3", ShortcutTaken, "Цвет ", "Ctrl+F3", &F::SpeedButton27Click, nullptr},
        {C::EditorFont, 28, firstRow(25), "Шрифт", "editor-font",
         "N28", "N36", "Шрифт", "Ctrl+F4", PlainItem, "Шрифт", "Ctrl+F4", &F::SpeedButton28Click, nullptr},
        {C::SkeletonPage, 29, firstRow(26), "Автогенерация", "skeleton-page",
         "N28", "N38", "Автогенерация", "Alt+Shift+Backspace", PlainItem, "Автогенерация", "Alt+Shift+Backspace",
         &F::SpeedButton29Click, nullptr},
        {C::Help, 30, firstRow(27), "Помощь", "help",
         "N28", "N37", "Помощь", "F1", PlainItem, "Помощь", "F1", &F::SpeedButton30Click, nullptr},
        {C::TablePage, 31, firstRow(28), "Автогенерация на основе баз данных", "table-page",
         "N28", "N39", "Автогенерация на основе баз данных", "Ctrl+Alt+A", PlainItem,
         "Автогенерация на основе баз данных", "Ctrl+Alt+A", &F::SpeedButton31Click, nullptr},
        {C::InsertFile, 33, secondRow(312), "Вставить файл", "insert-file",
         "N28", "N29", "Вставить файл", "Shift+F9", PlainItem, "Вставить файл", "Shift+F9",
         &F::SpeedButton33Click, nullptr},
        {C::JumpToPairTag, 0, noButton, nullptr, nullptr,
         "N28", "JumpToPairTagItem", "Перейти к парному тегу", "Ctrl+J", SeparatorBefore, nullptr, nullptr,
         &F::JumpToPairTagClick, nullptr},
        {C::CheckHtml, 0, noButton, nullptr, nullptr,
         "N28", "CheckHtmlItem", "Проверить HTML", "", PlainItem, nullptr, nullptr, &F::CheckHtmlClick, nullptr},
        {C::OpenAddress, 9, secondRow(200), "Искать", "open-address",
         nullptr, nullptr, nullptr, nullptr, PlainItem, nullptr, nullptr, &F::SpeedButton9Click, nullptr},
        {C::Sites, 32, secondRow(288), "Вызов сайтов", "sites",
         nullptr, nullptr, nullptr, nullptr, PlainItem, nullptr, nullptr, &F::SpeedButton32Click, nullptr},
        {C::TimerOff, 34, secondRow(336), "Выключить таймер", "timer-off",
         nullptr, nullptr, nullptr, nullptr, PlainItem, nullptr, nullptr, &F::SpeedButton34Click, nullptr},
        {C::TimerOn, 35, secondRow(360), "Включть таймер", "timer-on",
         nullptr, nullptr, nullptr, nullptr, PlainItem, nullptr, nullptr, &F::SpeedButton35Click, nullptr},
    };
    return rows;
}

const CommandRow &commandRow(Command command)
{
    for (const CommandRow &row : commandRows())
        if (row.command == command)
            return row;
    Q_UNREACHABLE();
}

const QList<MenuBarRow> &submenus()
{
    static const QList<MenuBarRow> rows = {
        {"N1", "Файл"}, {"N12", "Правка"}, {"N27", "Сообщения"}, {"N28", "Сервис"},
    };
    return rows;
}
