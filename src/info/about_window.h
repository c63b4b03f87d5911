// The about window TForm4.
#pragma once
#include <QWidget>

class LinkLabel;
class MouseReportingButton;
class PanelStatusBar;
class QLabel;
class QTimer;

// The program's title, author and publisher, two links to the author, and a
// few facts about the machine refreshed every second, shown or not.
class TForm4 : public QWidget {
    Q_OBJECT
public:
    explicit TForm4(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *Label8 = nullptr;
    QLabel *Label9 = nullptr;
    QLabel *Label10 = nullptr;
    QLabel *Label11 = nullptr;
    LinkLabel *Label14 = nullptr;
    LinkLabel *Label15 = nullptr;
    MouseReportingButton *BitBtn1 = nullptr;
    PanelStatusBar *StatusBar1 = nullptr;
    QTimer *Timer1 = nullptr;

public slots:
    void FormCreate();
    void Timer1Timer();
    void BitBtn1Click();
    void BitBtn1MouseDown();
    void BitBtn1MouseUp();
    void Label14Click();
    void Label15Click();

private:
    void fitToTexts();
    QLabel *addLabel(const char *name, const QString &text, int x, int y);
    void buildCaptionsAndValues();

    int m_captionWidth = 0;
    int m_valueX = 0;
};
