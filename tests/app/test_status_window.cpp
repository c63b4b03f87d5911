/*
 * Runs the main window against a scripted clock, scripted message boxes and a settings file in a
 * folder of the fixture's own, and checks what the two status bars, the memo and the banner show.
 * A test first prepares the clock and the settings file, then calls start(), then calls handlers
 * such as Timer1Timer directly instead of waiting for the timer. Closing the window writes the
 * settings, so several tests end by comparing the whole file or by starting a second window that
 * reads it back.
 */
#include "editor/memo.h"
#include "text/text_list_file.h"
#include "platform/date_time_texts.h"
#include "support/main_window_fixture.h"
#include "app/close_sequence.h"
#include "shell/status_bar.h"
#include "shell/main_window.h"
#include "shell/toolbar_panel.h"
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {
// Day, month, hour, minute and second are all below ten, so a missing leading zero would show: the
// expected texts are 05.03.2004 and 09:07:03.
const QDateTime Moment(QDate(2004, 3, 5), QTime(9, 7, 3));
} // namespace

class StatusWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<MainWindowFixture> m_fixture;
    // Replaced by the fixture's callback for each new window, so it can only answer for the newest
    // one.
    std::unique_ptr<CloseSequence> m_close; // of the window made last
    QString m_settings;

    // The fixture keeps the window; the pointer returned here is borrowed and must not be deleted.
    TForm1 *start() { return &m_fixture->startHidden(); }
    // Takes the newest window, since m_close belongs to that one. A failed QVERIFY returns from
    // this helper only: the test is marked as failed, but its caller runs on.
    void closeAndCheck(TForm1 &window)
    {
        window.close();
        QVERIFY(m_close->closeAccepted());
    }
    QString settingsText() const { return QString::fromUtf8(TextListFile::readBytes(m_settings)); }
    // Call it before start(): the tests expect the values to be in effect as soon as start()
    // returns.
    void putSettings(const QByteArray &bytes) { TextListFile::writeBytes(m_settings, bytes); }
    static QColor bannerColour(const TForm1 &w) { return w.Panel2->palette().color(QPalette::WindowText); }

private slots:
    void init()
    {
        // No start-up document or address list in the fixture's folder.
        m_fixture = std::make_unique<MainWindowFixture>([this](TForm1 &window) { m_close = CloseSequence::installIn(window); });
        // The expected texts are Russian and write dates as 05.03.2004, so the locale is fixed
        // here and not left to the machine.
        m_fixture->useLocale(QLocale(QLocale::Russian, QLocale::Russia));
        m_settings = m_fixture->path("TAGLW.ini");
    }
    void cleanup()
    {
        // The fixture goes first, so that the CloseSequence still exists while the fixture is torn
        // down. Left to the destructor the order would be the reverse, because m_close is declared
        // after m_fixture.
        m_fixture.reset();
        m_close.reset();
    }

    void firstRunShowsDefaultsAndClosingCountsOne()
    {
        ScriptedSeams &seams = m_fixture->seams();
        // Without a settings file the last launch is taken from the clock, so the clock has to be
        // set before the window is made.
        seams.clock.moment = Moment;
        TForm1 *w = start();
        QVERIFY(seams.boxes.shown.isEmpty());
        QCOMPARE(w->StatusBar1->panelText(2), "Последний запуск: 05.03.2004 в 09:07:03");
        QCOMPARE(w->launchCount(), 0);
        // These three panels stay empty until the first tick; only the last launch is filled in at
        // start-up.
        for (int panel : {0, 1, 3})
            QVERIFY(w->StatusBar1->panelText(panel).isEmpty());
        // The first bar is shared out as 1:1:3:2 with 102 to a share (102 + 102 + 306 + 204 =
        // 714), the second in four equal parts (4 * 179 = 716).
        QCOMPARE(w->StatusBar1->panelWidths(), (QList<int>{102, 102, 306, 204}));
        QCOMPARE(w->StatusBar2->panelWidths(), (QList<int>{179, 179, 179, 179}));

        // Both handlers report the same count, one through a typed information box, the other
        // through a plain box with its own caption.
        w->SpeedButton24Click();
        w->N32Click();
        QCOMPARE(seams.boxes.shown.size(), 2);
        QCOMPARE(seams.boxes.shown[0].style, BoxRequest::Typed);
        QCOMPARE(seams.boxes.shown[0].kind, BoxKind::Information);
        QCOMPARE(seams.boxes.shown[0].text, "Количество запусков программы равно 0");
        QCOMPARE(seams.boxes.shown[1].style, BoxRequest::Plain);
        QCOMPARE(seams.boxes.shown[1].caption, "Запуски программы");
        QCOMPARE(seams.boxes.shown[1].text, "Количество запусков программы равно 0");

        // Moved on before closing, so the file shows whether it holds the moment of closing or
        // that of starting. The count read as 0 is stored as 1.
        seams.clock.moment = QDateTime(QDate(2004, 3, 6), QTime(23, 5, 9));
        closeAndCheck(*w);
        // Colours are stored as signed decimal numbers. PanelFont=8388608 is 0x800000, which with
        // blue in the high byte is the dark blue (0, 0, 128).
        QCOMPARE(settingsText(), "[START]\r\nCountStart=1\r\nLastDate=06.03.2004\r\nLastTime=23:05:09\r\n\r\n"
                                 "[TEXT]\r\nFontColor=-2147483640\r\nFontName=MS Sans Serif\r\nFontSize=8\r\n"
                                 "FontCharset=1\r\n\r\n[MAIN]\r\nMemoColor=-2147483643\r\n\r\n"
                                 "[PANEL]\r\nColor1=-2147483638\r\nColor2=-2147483633\r\nPanelFont=8388608\r\n");
    }

    void readsAppliesAndWritesBackKnownKeysOnly()
    {
        // The section names differ in case from the ones a first run writes, yet their values must
        // be found. The other lines try a date that cannot be read, a hexadecimal colour, a
        // charset above 255, and a key and a section that the program does not use.
        putSettings("[Start]\r\n"
                    "CountStart=41\r\n"
                    "LastDate=not a date\r\n"
                    "LastTime=18:30:00\r\n"
                    "Mine=kept\r\n"
                    "\r\n"
                    "[Text]\r\n"
                    "FontColor=0xFF\r\n"
                    "FontName=Courier New\r\n"
                    "FontSize=12\r\n"
                    "FontCharset=460\r\n"
                    "\r\n"
                    "[Other]\r\n"
                    "anything = \"at all\"\r\n");
        ScriptedSeams &seams = m_fixture->seams();
        seams.clock.moment = Moment;
        TForm1 *w = start();
        QVERIFY(seams.boxes.shown.isEmpty());
        QCOMPARE(w->launchCount(), 41);
        // Date and time fall back separately: the unreadable date is replaced by the clock's,
        // while the valid 18:30:00 is kept.
        QCOMPARE(w->StatusBar1->panelText(2), "Последний запуск: 05.03.2004 в 18:30:00");
        // 0xFF has only its low byte set, and the low byte is red.
        QCOMPARE(w->Memo1->fontColour(), QColor(255, 0, 0));
        QCOMPARE(w->Memo1->editorFont().family(), "Courier New");
        QCOMPARE(w->Memo1->editorFont().pointSize(), 12);
        // Besides filling the count panel, this first tick turns the banner black, which is why
        // PanelFont is 0 in the file below.
        w->Timer1Timer();
        QCOMPARE(w->StatusBar1->panelText(3), "Количество запусков: 41");

        closeAndCheck(*w);
        // Known keys are changed in place and keep the spelling of their sections, foreign lines
        // stay as they were, and the missing sections are added at the end. The count goes from 41
        // to 42, 0xFF becomes 255, and charset 460 comes back as 204, its low byte (460 - 256).
        QCOMPARE(settingsText(), "[Start]\r\n"
                                 "CountStart=42\r\n"
                                 "LastDate=05.03.2004\r\n"
                                 "LastTime=09:07:03\r\n"
                                 "Mine=kept\r\n"
                                 "\r\n"
                                 "[Text]\r\n"
                                 "FontColor=255\r\n"
                                 "FontName=Courier New\r\n"
                                 "FontSize=12\r\n"
                                 "FontCharset=204\r\n"
                                 "\r\n"
                                 "[Other]\r\n"
                                 "anything = \"at all\"\r\n"
                                 "\r\n"
                                 "[MAIN]\r\n"
                                 "MemoColor=-2147483643\r\n"
                                 "\r\n"
                                 "[PANEL]\r\n"
                                 "Color1=-2147483638\r\n"
                                 "Color2=-2147483633\r\n"
                                 "PanelFont=0\r\n"); // the banner's colour after the first tick
    }

    // The file has keys for the font's colour, name, size and charset but none for its style, so
    // bold and italic are lost between two windows.
    void fontComesBackWithoutStyle()
    {
        {
            TForm1 *w = start();
            QFont bold(QStringLiteral("DejaVu Serif"), 14);
            bold.setBold(true);
            bold.setItalic(true);
            w->Memo1->setEditorFont(bold);
            // Three different components in each colour, so that red and blue swapped on the way
            // to the file or back would be noticed.
            w->Memo1->setFontColour(QColor(1, 2, 3));
            w->Memo1->setBackgroundColour(QColor(200, 210, 220));
            w->Panel1->setColour(QColor(10, 20, 30));
            closeAndCheck(*w);
        }
        TForm1 *w = start();
        const QFont font = w->Memo1->editorFont();
        QCOMPARE(font.family(), "DejaVu Serif");
        QCOMPARE(font.pointSize(), 14);
        QVERIFY(!font.bold());
        QVERIFY(!font.italic());
        QCOMPARE(w->Memo1->fontColour(), QColor(1, 2, 3));
        QCOMPARE(w->Memo1->backgroundColour(), QColor(200, 210, 220));
        QCOMPARE(w->Panel1->colour(), QColor(10, 20, 30));
        // No tick has run in either window, so the banner still has its first colour.
        QCOMPARE(bannerColour(*w), QColor(0, 0, 128));
    }

    void unreadableFileIsReportedAndStartUpGoesOn()
    {
        // A folder of that name makes both the reading at start-up and the writing at closing
        // fail.
        QVERIFY(QDir().mkpath(m_settings)); // a folder where the file should be
        ScriptedSeams &seams = m_fixture->seams();
        TForm1 *w = start();
        QCOMPARE(seams.boxes.shown.size(), 1);
        const BoxRequest box = seams.boxes.shown[0];
        QCOMPARE(box.style, BoxRequest::Typed);
        QCOMPARE(box.kind, BoxKind::Error);
        QCOMPARE(box.buttons, int(BoxYes));
        QCOMPARE(box.text, "Ошибка настройки конфигурации!");
        QCOMPARE(w->launchCount(), 0);
        QCOMPARE(w->StatusBar1->panelWidths(), (QList<int>{102, 102, 306, 204}));

        // The failed write is reported in a second box but does not stop the window from closing.
        closeAndCheck(*w);
        QCOMPARE(seams.boxes.shown.size(), 2);
        QCOMPARE(seams.boxes.shown[1].style, BoxRequest::DefaultError);
        QCOMPARE(seams.boxes.shown[1].text, "Unable to write to " + m_settings + ".");
    }

    void tickShowsTimeDateAndCount()
    {
        ScriptedSeams &seams = m_fixture->seams();
        seams.clock.moment = Moment;
        TForm1 *w = start();
        w->Timer1Timer();
        QCOMPARE(w->StatusBar1->panelText(0), "Время: 09:07:03");
        QCOMPARE(w->StatusBar1->panelText(1), "Дата: 05.03.2004");
        QCOMPARE(w->StatusBar1->panelText(3), "Количество запусков: 0");
        for (int panel = 0; panel < 3; ++panel)
            QVERIFY(w->StatusBar2->panelText(panel).isEmpty()); // no modified mark yet
    }

    void typingShowsCharacterCount()
    {
        ScriptedSeams &seams = m_fixture->seams();
        TForm1 *w = start();
        w->show();
        QApplication::setActiveWindow(w);
        w->Memo1->setFocus();
        QTest::keyClick(w->Memo1, Qt::Key_X);
        w->Timer1Timer();
        QCOMPARE(w->StatusBar2->panelText(0), "Шрифт: MS Sans Serif");
        QCOMPARE(w->StatusBar2->panelText(1), "Размер: 8");
        QCOMPARE(w->StatusBar2->panelText(2), "Количество знаков: 1");
        // Queued before closing, because the question is asked and answered while close() runs.
        seams.boxes.answers.push_back(BoxYes); // leave without saving
        closeAndCheck(*w);
    }

    void countsCharactersAndLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("characters"); // empty: the panel is not set
        QTest::addColumn<int>("lines");
        QTest::newRow("empty") << "" << "" << 0;
        // A line break counts as two characters, so this is 1 + 2 + 1 = 4. In the next row the
        // final break adds two characters but opens no third line.
        QTest::newRow("two lines") << "a\r\nb" << "Количество знаков: 4" << 2;
        QTest::newRow("final line break") << "a\r\nb\r\n" << "Количество знаков: 6" << 2;
        QTest::newRow("only a line break") << "\r\n" << "Количество знаков: 2" << 1;
    }
    void countsCharactersAndLines()
    {
        QFETCH(QString, text);
        QFETCH(QString, characters);
        QFETCH(int, lines);
        ScriptedSeams &seams = m_fixture->seams();
        TForm1 *w = start();
        // For the empty row the memo is left untouched, so the document stays unmodified and the
        // tick leaves the panel empty.
        if (!text.isEmpty())
            w->Memo1->replaceSelection(text);
        w->Timer1Timer();
        QCOMPARE(w->StatusBar2->panelText(2), characters);
        w->SpeedButton25Click();
        QCOMPARE(seams.boxes.shown.size(), 1);
        QCOMPARE(seams.boxes.shown[0].style, BoxRequest::Plain);
        QCOMPARE(seams.boxes.shown[0].caption, "Сообщение о количестве строк");
        QCOMPARE(seams.boxes.shown[0].text, "Количество строк равно " + QString::number(lines));
        // Takes the modified mark away before cleanup() destroys the window, since a modified
        // document brings up the question about saving.
        w->Memo1->document().setModifiedMark(false);
    }

    void timerSwitches()
    {
        TForm1 *w = start();
        QVERIFY(w->Timer1->isActive());
        QCOMPARE(w->Timer1->interval(), 1000);
        // Each switch is tried twice, by a click on its button and by a direct call of its
        // handler, so a lost connection shows up apart from a broken handler.
        w->speedButton(34)->click();
        QVERIFY(!w->Timer1->isActive());
        w->speedButton(35)->click();
        QVERIFY(w->Timer1->isActive());
        w->SpeedButton34Click();
        QVERIFY(!w->Timer1->isActive());
        w->SpeedButton35Click();
        QVERIFY(w->Timer1->isActive());
    }

    // The colours and sizes look random but must start again from the same point with each window;
    // the second run therefore expects the same three steps.
    void bannerAnimatesTheSameWayEveryRun()
    {
        for (int run = 0; run < 2; ++run) {
            TForm1 *w = start();
            const int designSize = w->font().pointSize();
            // Colour and point size after each tick; the first tick leaves the size as designed.
            // 0xDC6DAB splits into blue 0xDC, green 0x6D and red 0xAB, which is QColor(171, 109,
            // 220).
            const QList<QPair<int, int>> expected{{0x000000, designSize}, {0xDC6DAB, 3}, {0x45DE2A, 10}};
            for (const auto &[colour, size] : expected) {
                w->Timer1Timer();
                // Colour values hold blue in the high byte.
                QCOMPARE(bannerColour(*w), QColor(colour & 0xFF, (colour >> 8) & 0xFF, colour >> 16));
                QCOMPARE(w->Panel2->font().pointSize(), size);
            }
            for (int tick = 0; tick < 300; ++tick) {
                w->Timer1Timer();
                QVERIFY(bannerColour(*w) != QColor(Qt::white));
            }
        }
    }
};

QTEST_MAIN(StatusWindowTest)
#include "test_status_window.moc"
