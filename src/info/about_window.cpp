#include "info/about_window.h"
#include "build_texts.h"
#include "info/about_tick.h"
#include "info/link_label.h"
#include "info/mouse_reporting_button.h"
#include "info/panel_status_bar.h"
#include "base/clock.h"
#include "base/date_time_texts.h"
#include "platform/launcher.h"
#include "platform/seams.h"
#include <QIcon>
#include <QLabel>
#include <QTimer>

namespace {
constexpr int kButtonGrowth = 15;
constexpr int kValueX = 295;
constexpr int kCaptionX = 185;
constexpr int kLabelHeight = 22;
constexpr int kCaptionWidth = kValueX - kCaptionX - 2; // captions end where the values begin

// The regional settings that group the memory figure: the user's own unless tests fix them.
QLocale numberLocale()
{
    return DateTimeTexts::fixedLocale().value_or(QLocale::system());
}
} // namespace

TForm4::TForm4(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("TForm4"));
    setWindowTitle(QStringLiteral("О..."));
    setGeometry(319, 232, 579, 349);
    QFont windowFont(QStringLiteral("Arial Unicode MS"));
    windowFont.setPixelSize(16);
    setFont(windowFont);

    Label1 = addLabel("Label1", QStringLiteral("Tagloom 3.0"), 0, 0);
    Label1->setGeometry(0, 0, width(), 28);
    Label1->setAlignment(Qt::AlignCenter);
    QFont titleFont(QStringLiteral("Arial Unicode MS"));
    titleFont.setPixelSize(20);
    Label1->setFont(titleFont);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 34, 177, 215);
    Image1->setScaledContents(true);
    Image1->setPixmap(QIcon(QStringLiteral(":/icons/image1.svg")).pixmap(177, 215));

    buildCaptionsAndValues();

    BitBtn1 = new MouseReportingButton(QIcon(QStringLiteral(":/icons/ok_check.svg")), QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(8, 257, 553, 28);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm4::BitBtn1Click);
    connect(BitBtn1, &MouseReportingButton::mouseDown, this, &TForm4::BitBtn1MouseDown);
    connect(BitBtn1, &MouseReportingButton::mouseUp, this, &TForm4::BitBtn1MouseUp);

    const int statusHeight = 24;
    StatusBar1 = new PanelStatusBar({width() / 2, width() / 2}, Qt::AlignHCenter, this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setGeometry(0, height() - statusHeight, width(), statusHeight);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TForm4::Timer1Timer);
    Timer1->start();

    FormCreate();
}

QLabel *TForm4::addLabel(const char *name, const QString &text, int x, int y)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->move(x, y);
    label->resize(width() - x - 8, kLabelHeight);
    return label;
}

void TForm4::buildCaptionsAndValues()
{
    addLabel("Label2", QStringLiteral("Автор"), kCaptionX, 34)->resize(kCaptionWidth, kLabelHeight);
    addLabel("Label3", QStringLiteral("Издатель"), kCaptionX, 62)->resize(kCaptionWidth, kLabelHeight);
    addLabel("Label4", QStringLiteral("Дата выхода"), kCaptionX, 89)->resize(kCaptionWidth, kLabelHeight);
    addLabel("Label12", QStringLiteral("E-mail"), kCaptionX, 117)->resize(kCaptionWidth, kLabelHeight);
    addLabel("Label13", QStringLiteral("Сайт"), kCaptionX, 144)->resize(kCaptionWidth, kLabelHeight);
    QLabel *memoryCaption = addLabel("Label5", QStringLiteral("Физическая память"), kCaptionX, 171);
    memoryCaption->setWordWrap(true);
    memoryCaption->resize(kCaptionWidth, 2 * kLabelHeight);
    addLabel("Label6", QStringLiteral("Привет  "), 184, 211)->resize(110, kLabelHeight);

    Label10 = addLabel("Label10", QString::fromUtf8(BuildTexts::AuthorName), kValueX, 34);
    Label11 = addLabel("Label11", QString::fromUtf8(BuildTexts::PublisherName), kValueX, 62);
    Label9 = addLabel("Label9", QStringLiteral("30.01.2003"), kValueX, 89);

    Label14 = new LinkLabel(QString::fromUtf8(BuildTexts::AboutEmail), this);
    Label14->setObjectName(QStringLiteral("Label14"));
    Label14->move(kValueX, 117);
    Label14->adjustSize();
    connect(Label14, &LinkLabel::clicked, this, &TForm4::Label14Click);

    Label15 = new LinkLabel(QString::fromUtf8(BuildTexts::AuthorWeb), this);
    Label15->setObjectName(QStringLiteral("Label15"));
    Label15->move(kValueX, 144);
    Label15->adjustSize();
    connect(Label15, &LinkLabel::clicked, this, &TForm4::Label15Click);

    Label8 = addLabel("Label8", QStringLiteral("Label8"), kValueX, 171);
    Label7 = addLabel("Label7", QStringLiteral("Label7"), 297, 211);
}

void TForm4::FormCreate()
{
    // Each panel takes half of the bar's width at creation and keeps it.
    StatusBar1->setPanelText(0, QString());
    StatusBar1->setPanelText(1, QString());
}

void TForm4::Timer1Timer()
{
    const AboutTick tick = AboutTickTexts::tick(*seams().systemFacts, seams().clock->now(), numberLocale());
    if (tick.memory)
        Label8->setText(*tick.memory);
    if (tick.owner)
        Label7->setText(*tick.owner);
    if (tick.system)
        StatusBar1->setPanelText(1, *tick.system);
    StatusBar1->setPanelText(0, tick.clock);
}

void TForm4::BitBtn1Click()
{
    close();
}

void TForm4::BitBtn1MouseDown()
{
    BitBtn1->resize(BitBtn1->width(), BitBtn1->height() + kButtonGrowth);
}

void TForm4::BitBtn1MouseUp()
{
    BitBtn1->resize(BitBtn1->width(), BitBtn1->height() - kButtonGrowth);
}

void TForm4::Label14Click()
{
    ShellOpen(this, QStringLiteral("mailto:") + QString::fromUtf8(BuildTexts::AuthorEmail), ShowMode::Maximised);
}

void TForm4::Label15Click()
{
    ShellOpen(this, QString::fromUtf8(BuildTexts::AuthorWeb), ShowMode::Maximised);
}
