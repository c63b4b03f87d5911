#pragma once
#include <QLocale>

// Installs Qt's own translation (the file, print, colour and font dialogs,
// standard buttons, the context menus of line edits) for the given language.
// The program's own texts are not translated. Returns whether one was found.
bool installQtTranslations(const QLocale &locale = QLocale::system());
