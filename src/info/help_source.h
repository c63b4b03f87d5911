#pragma once
#include <QString>

// Where the help viewer takes its text from.
namespace HelpSource {

// "Helper.txt" in the working directory, when there is one.
QString userFile();
// The help that ships inside the program.
QString shippedFile();
// The user's file when it exists, the shipped help otherwise.
QString chosenFile();

} // namespace HelpSource
