/*
 * Lays out a window of captions, values, two links, an OK button and a two-panel status bar, then
 * refreshes the machine facts from a timer. The constructor measures the texts first, and the
 * widths found there place the widgets made after it. Each timeout takes an AboutTick and copies
 * it into two labels and the two panels. The measuring step takes such a tick too, so the bar is
 * sized from the same texts it will show. The widgets and the timer are children of the window,
 * which deletes them.
 */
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
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <algorithm>

namespace {
// Added on press and taken off on release, so both handlers must use the same amount.
constexpr int kButtonGrowth = 15;
// The least width the window is given, even on a narrower screen.
constexpr int kStoredWidth = 579;
constexpr int kStoredValueX = 295;
// The picture ends at x = 177, which leaves 8 pixels before the captions.
constexpr int kCaptionX = 185;
constexpr int kLabelHeight = 22;
constexpr int kGap = 8;
// A status panel's frame and the room either side of its text.
constexpr int kPanelPadding = 16;

// The order matters: buildCaptionsAndValues pairs these five texts by index with its arrays of
// tops and object names. fitToTexts measures the same list, so a longer caption widens its column.
const QStringList &captionTexts()
{
    static const QStringList texts{QStringLiteral("Автор"), QStringLiteral("Издатель"), QStringLiteral("Дата выхода"),
                                   QStringLiteral("E-mail"), QStringLiteral("Сайт")};
    return texts;
}

int widestOf(const QFontMetrics &metrics, const QStringList &texts)
{
    // Starting from 0 makes an empty list, or a list of empty texts, measure as 0.
    int widest = 0;
    for (const QString &text : texts)
        widest = qMax(widest, metrics.horizontalAdvance(text));
    return widest;
}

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
    QFont windowFont(QStringLiteral("Arial Unicode MS"));
    windowFont.setPixelSize(16);
    setFont(windowFont);
    // Has to follow setFont, because it measures with font(), and to precede the children, because
    // their geometry is worked out from width(), m_captionWidth and m_valueX.
    fitToTexts();

    Label1 = addLabel("Label1", QStringLiteral("Tagloom 3.0"), 0, 0);
    Label1->setGeometry(0, 0, width(), 28);
    Label1->setAlignment(Qt::AlignCenter);
    QFont titleFont(QStringLiteral("Arial Unicode MS"));
    titleFont.setPixelSize(20);
    Label1->setFont(titleFont);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 34, 177, 215);
    // An icon may return a smaller pixmap than the size asked for; scaling stretches it over the
    // whole label.
    Image1->setScaledContents(true);
    Image1->setPixmap(QIcon(QStringLiteral(":/icons/image1.svg")).pixmap(177, 215));

    buildCaptionsAndValues();

    BitBtn1 = new MouseReportingButton(QIcon(QStringLiteral(":/icons/ok_check.svg")), QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // While pressed the button reaches down to 257 + 28 + 15 = 300, still above the status bar,
    // which starts at 349 - 24 = 325.
    BitBtn1->setGeometry(8, 257, width() - 26, 28);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm4::BitBtn1Click);
    connect(BitBtn1, &MouseReportingButton::mouseDown, this, &TForm4::BitBtn1MouseDown);
    connect(BitBtn1, &MouseReportingButton::mouseUp, this, &TForm4::BitBtn1MouseUp);

    const int statusHeight = 24;
    // The halves come from the width fitToTexts settled on: a window 579 wide gives two panels of
    // 289.
    StatusBar1 = new PanelStatusBar({width() / 2, width() / 2}, Qt::AlignHCenter, this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setGeometry(0, height() - statusHeight, width(), statusHeight);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TForm4::Timer1Timer);
    Timer1->start();

    // Writes to StatusBar1, so it can run only once the bar exists.
    FormCreate();
}

// The stored bounds, widened where this system's font needs more room: the
// values start after the widest caption, and each half of the status bar holds
// the clock and the system's name.
void TForm4::fitToTexts()
{
    const QFontMetrics metrics(font());
    // At least 295 - 185 - 2 = 108 pixels.
    m_captionWidth = qMax(kStoredValueX - kCaptionX - 2, widestOf(metrics, captionTexts()));
    // With captions no wider than 108 the values start at 185 + 108 + 8 = 301; each further pixel
    // of caption moves them one pixel right.
    m_valueX = qMax(kStoredValueX, kCaptionX + m_captionWidth + kGap);

    // A real tick serves as the sample. It is measured this once, so a longer text arriving later
    // does not widen the window.
    const AboutTick sample = AboutTickTexts::tick(*seams().systemFacts, seams().clock->now(), numberLocale());
    const int panel = widestOf(metrics, {sample.clock, sample.system.value_or(QString())}) + kPanelPadding;
    // Must match the font LinkLabel gives itself, or the room reserved for the two links will be
    // wrong.
    QFont linkFont(QStringLiteral("Arial"));
    linkFont.setPixelSize(16);
    const int values = widestOf(QFontMetrics(linkFont), {QString::fromUtf8(BuildTexts::AboutEmail),
                                                         QString::fromUtf8(BuildTexts::AuthorWeb)});
    // The bar is cut into equal halves, so the wider panel text counts twice: a panel of 320 asks
    // for a window of 640.
    int wanted = std::max({kStoredWidth, 2 * panel, m_valueX + values + kGap,
                       m_valueX + widestOf(metrics, {QString::fromUtf8(BuildTexts::AuthorName),
                                                     QString::fromUtf8(BuildTexts::PublisherName)}) + kGap});
    // The screen limits the growth but never pushes the width below 579: on a screen 500 wide the
    // limit is max(579, 500) = 579.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        wanted = qMin(wanted, qMax(kStoredWidth, screen->availableGeometry().width()));
    setGeometry(319, 232, wanted, 349);
}

QLabel *TForm4::addLabel(const char *name, const QString &text, int x, int y)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->move(x, y);
    // Runs to 8 pixels short of the window's right edge: at x = 301 in a window 579 wide the label
    // gets 270. Callers that need a narrower or taller label resize the returned one.
    label->resize(width() - x - 8, kLabelHeight);
    return label;
}

void TForm4::buildCaptionsAndValues()
{
    const int captionTops[] = {34, 62, 89, 117, 144};
    const char *captionNames[] = {"Label2", "Label3", "Label4", "Label12", "Label13"};
    for (int i = 0; i < 5; ++i)
        addLabel(captionNames[i], captionTexts()[i], kCaptionX, captionTops[i])->resize(m_captionWidth, kLabelHeight);
    QLabel *memoryCaption = addLabel("Label5", QStringLiteral("Физическая память"), kCaptionX, 171);
    // This caption is not among the measured texts, so it wraps inside the column and gets the
    // height of two lines.
    memoryCaption->setWordWrap(true);
    memoryCaption->resize(m_captionWidth, 2 * kLabelHeight);
    addLabel("Label6", QStringLiteral("Привет  "), 184, 211)->resize(m_valueX - 184, kLabelHeight);

    Label10 = addLabel("Label10", QString::fromUtf8(BuildTexts::AuthorName), m_valueX, 34);
    Label11 = addLabel("Label11", QString::fromUtf8(BuildTexts::PublisherName), m_valueX, 62);
    Label9 = addLabel("Label9", QStringLiteral("30.01.2003"), m_valueX, 89);

    Label14 = new LinkLabel(QString::fromUtf8(BuildTexts::AboutEmail), this);
    Label14->setObjectName(QStringLiteral("Label14"));
    Label14->move(m_valueX, 117);
    // Shrinks the label to its text, so that the hand cursor and the click area do not reach
    // beyond the link.
    Label14->adjustSize();
    connect(Label14, &LinkLabel::clicked, this, &TForm4::Label14Click);

    Label15 = new LinkLabel(QString::fromUtf8(BuildTexts::AuthorWeb), this);
    Label15->setObjectName(QStringLiteral("Label15"));
    Label15->move(m_valueX, 144);
    Label15->adjustSize();
    connect(Label15, &LinkLabel::clicked, this, &TForm4::Label15Click);

    // Label8 and Label7 show these starting texts until a tick brings a value, at the earliest one
    // second after construction.
    Label8 = addLabel("Label8", QStringLiteral("Label8"), m_valueX, 171);
    Label7 = addLabel("Label7", QStringLiteral("Label7"), m_valueX + 2, 211);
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
    // The change is relative, so each press needs its release: 28 grows to 43 and returns to 28.
    // MouseReportingButton reports both for any mouse button.
    BitBtn1->resize(BitBtn1->width(), BitBtn1->height() + kButtonGrowth);
}

void TForm4::BitBtn1MouseUp()
{
    BitBtn1->resize(BitBtn1->width(), BitBtn1->height() - kButtonGrowth);
}

void TForm4::Label14Click()
{
    // The address mailed is a separate build text from the one the label shows.
    ShellOpen(this, QStringLiteral("mailto:") + QString::fromUtf8(BuildTexts::AuthorEmail), ShowMode::Maximised);
}

void TForm4::Label15Click()
{
    ShellOpen(this, QString::fromUtf8(BuildTexts::AuthorWeb), ShowMode::Maximised);
}
