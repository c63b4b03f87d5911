#include "support/scripted_seams.h"

int ScriptedMessageBoxes::show(const BoxRequest &request)
{
    shown.append(request);
    if (whileOpen)
        whileOpen();
    if (!answers.empty()) {
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    if (request.buttons & BoxYes) return BoxYes;
    if (request.buttons & BoxOk) return BoxOk;
    return BoxNo;
}

std::optional<FileChoice> ScriptedFileChooser::choose(const FileChoiceRequest &request)
{
    requests.append(request);
    if (answers.empty())
        return std::nullopt;
    const bool given = answers.front().has_value();
    const QString path = answers.front().value_or(QString());
    answers.pop_front();
    if (!given)
        return std::nullopt;
    return FileChoice{path, request.filterIndex};
}

std::optional<QColor> ScriptedDialogs::askColour(QWidget *, const QColor &)
{
    if (colours.empty()) return std::nullopt;
    auto answer = colours.front();
    colours.pop_front();
    return answer;
}

std::optional<FontChoice> ScriptedDialogs::askFont(QWidget *, const FontChoice &)
{
    if (fonts.empty()) return std::nullopt;
    auto answer = fonts.front();
    fonts.pop_front();
    return answer;
}

bool ScriptedDialogs::askPrint(QWidget *, QPrinter &printer)
{
    ++printAsked;
    if (printAnswers.empty()) return false;
    const bool answer = printAnswers.front();
    printAnswers.pop_front();
    if (answer && !printFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printFile);
    }
    return answer;
}

bool ScriptedDialogs::askPageSetup(QWidget *, QPrinter &)
{
    ++pageSetupAsked;
    if (pageSetupAnswers.empty()) return false;
    const bool answer = pageSetupAnswers.front();
    pageSetupAnswers.pop_front();
    return answer;
}

ScriptedSeams::ScriptedSeams()
{
    Seams s;
    s.clock = &clock;
    s.messageBoxes = &boxes;
    s.fileChooser = &files;
    s.dialogs = &dialogs;
    s.launcher = &launcher;
    m_previous = installSeams(s);
}

ScriptedSeams::~ScriptedSeams()
{
    installSeams(m_previous);
}
