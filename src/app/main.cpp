#include "editor/memo.h"
#include <QApplication>
#include <QIcon>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tagloom 3.0"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tagloom.svg")));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tagloom 3.0"));
    window.setCentralWidget(new Memo(&window));
    window.resize(719, 590);
    window.show();
    return app.exec();
}
