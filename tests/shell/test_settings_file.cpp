/*
 * Pins down the settings file from its bytes up to the values the program uses. IniFile is checked
 * for how it reads sections and keys and for changing one line while leaving the others as they
 * were. SettingsStore sits on top of it and turns keys into typed values, falling back to defaults
 * when a value is malformed. The remaining tests cover where the file is placed and how stored
 * colour numbers become colours and back. Files are made in temporary folders and compared byte
 * for byte, so line ends and encodings count.
 */
#include "text/text_list_file.h"
#include "platform/date_time_texts.h"
#include "platform/failure.h"
#include "shell/colour_value.h"
#include "shell/ini_file.h"
#include "shell/settings_location.h"
#include "shell/settings_store.h"
#include "support/scripted_seams.h"
#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Reads and writes go through raw bytes, so no text conversion can hide a changed line end or
// encoding.
QByteArray fileBytes(const QString &path) { return TextListFile::readBytes(path); }
void putFile(const QString &path, const QByteArray &bytes) { TextListFile::writeBytes(path, bytes); }
// A fixed local moment whose day, month, hour, minute and second all have one digit, so missing
// zero padding would show in the stored text.
const QDateTime Now(QDate(2004, 3, 5), QTime(9, 7, 3));
} // namespace

class SettingsFileTest : public QObject {
    Q_OBJECT
    ScriptedSeams m_seams;
private slots:
    // Dates and times are written and parsed by locale, and the expected texts use the Russian
    // form. cleanup() removes the override again.
    void init() { m_seams.setTimeLocale(QLocale(QLocale::Russian, QLocale::Russia)); }
    void cleanup() { m_seams.setTimeLocale(std::nullopt); }

    void readsValuesByProfileRules_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected"); // "<absent>" when the key is not found
        // One file serves most rows. It repeats a key in different case and a section under the
        // same name, so that the rules for duplicates can be seen.
        const QByteArray file = "top=before any section\r\n"
                                "[Main]\r\n"
                                "  Name  =  padded value  \r\n"
                                "dq=\"quoted \"\r\n"
                                "sq='single'\r\n"
                                "mixed=\"open'\r\n"
                                "eq=a=b\r\n"
                                "empty=\r\n"
                                "; note=comment\r\n"
                                "no equals here\r\n"
                                "dup=first\r\n"
                                "DUP=second\r\n"
                                "[ other ]\r\n"
                                "name=other section\r\n"
                                "[main]\r\n"
                                "late=second section of the same name\r\n";
        QTest::newRow("case-insensitive names, blanks trimmed") << file << "MAIN" << "name" << "padded value";
        // Blanks are trimmed outside the quotes only, which is how a value with a blank at its end
        // can be stored.
        QTest::newRow("double quotes stripped, inner blank kept") << file << "main" << "dq" << "quoted ";
        QTest::newRow("single quotes stripped") << file << "main" << "sq" << "single";
        // The quotes must be of the same kind at both ends, otherwise they are part of the value.
        QTest::newRow("unmatched quotes kept") << file << "main" << "mixed" << "\"open'";
        QTest::newRow("text after the first equals sign") << file << "main" << "eq" << "a=b";
        // An empty value is found and is not the same as an absent key, which is why the test has
        // a separate "<absent>" text.
        QTest::newRow("empty value") << file << "main" << "empty" << "";
        QTest::newRow("first of a repeated key") << file << "main" << "dup" << "first";
        QTest::newRow("section name trimmed") << file << "Other" << "NAME" << "other section";
        QTest::newRow("key before any section") << file << "main" << "top" << "<absent>";
        QTest::newRow("comment is no key") << file << "main" << "; note" << "<absent>";
        // The search stops at the first [Main]. The later [main] is not merged into it, so its
        // keys cannot be reached.
        QTest::newRow("only the first section of a name") << file << "main" << "late" << "<absent>";
        QTest::newRow("missing section") << file << "none" << "name" << "<absent>";
        // A lone CR ends a line as well, so j is a key of its own and not part of k's value.
        QTest::newRow("lone LF and CR line ends") << QByteArray("[s]\nk=lf\rj=cr") << "s" << "j" << "cr";
        // These bytes are not valid UTF-8 and are read as windows-1251; the next row holds the
        // same word in UTF-8 and must give the same result.
        QTest::newRow("windows-1251 text") << QByteArray("[s]\r\nk=\xcf\xf0\xe8\xe2\xe5\xf2\r\n") << "s" << "k" << "Привет";
        QTest::newRow("UTF-8 text") << QByteArray("[s]\r\nk=Привет\r\n") << "s" << "k" << "Привет";
    }
    void readsValuesByProfileRules()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath("a.ini");
        putFile(path, file);
        const IniFile ini(path);
        QCOMPARE(ini.value(section, key).value_or("<absent>"), expected);
    }

    void readsAtMost2047Characters()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.ini");
        // The opening quote does not use up any of the limit: the result is 2047 letters, not
        // 2046.
        putFile(path, "[s]\r\nk=\"" + QByteArray(3000, 'x') + "\"\r\n");
        QCOMPARE(IniFile(path).value(u"s", u"k"), QString(IniFile::MaxValueLength, u'x'));
    }

    void parsesIntegers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected"); // -7 stands for "not an integer"
        QTest::newRow("decimal") << "41" << 41;
        QTest::newRow("negative decimal") << "-2147483643" << -2147483643;
        QTest::newRow("plus sign") << "+12" << 12;
        QTest::newRow("0x hexadecimal") << "0xFF" << 255;
        QTest::newRow("0X lower digits") << "0Xff" << 255;
        QTest::newRow("dollar hexadecimal") << "$1C" << 28;
        // Hexadecimal fills all 32 bits: 0x80000005 is 2147483653, and taking away 4294967296
        // leaves -2147483643. Decimal text has no such wrap, as the row "decimal too large" shows.
        QTest::newRow("hexadecimal wraps to negative") << "0x80000005" << -2147483643;
        QTest::newRow("largest decimal") << "2147483647" << 2147483647;
        QTest::newRow("decimal too large") << "2147483648" << -7;
        // This needs a 33rd bit, so it is refused and not cut down to 0.
        QTest::newRow("hexadecimal too large") << "0x100000000" << -7;
        QTest::newRow("trailing text") << "12abc" << -7;
        QTest::newRow("prefix only") << "0x" << -7;
        QTest::newRow("empty") << "" << -7;
        QTest::newRow("inner blank") << "1 2" << -7;
        // Hexadecimal digits count only after a prefix; without one the F makes the whole text
        // invalid.
        QTest::newRow("decimal with hex digits") << "1F" << -7;
        QTest::newRow("non-ASCII digits") << "١٢" << -7;
    }
    void parsesIntegers()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QCOMPARE(IniFile::parseInteger(text).value_or(-7), expected);
    }

    void writesInPlaceAndKeepsOtherLines()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.ini");
        putFile(path, "; made by hand\r\n"
                      "[Start]\r\n"
                      "countstart = 5\r\n"
                      "Extra=kept\r\n"
                      "\r\n"
                      "[Unknown]\r\n"
                      "x = \"y\"\r\n");
        IniFile ini(path);
        // The line is found without regard to case and keeps its own spelling of the key, but the
        // blanks around the equals sign go: "countstart = 5" becomes "countstart=6".
        ini.writeInteger("START", "CountStart", 6);
        // A new key goes after the last filled line of its section, before the blank line that
        // separates it from the next.
        ini.writeString("START", "LastDate", "05.03.2004");
        // A section that does not exist yet is added at the end, with a blank line before it.
        ini.writeString("TEXT", "FontName", "Courier New");
        QCOMPARE(fileBytes(path), QByteArray("; made by hand\r\n"
                                             "[Start]\r\n"
                                             "countstart=6\r\n"
                                             "Extra=kept\r\n"
                                             "LastDate=05.03.2004\r\n"
                                             "\r\n"
                                             "[Unknown]\r\n"
                                             "x = \"y\"\r\n"
                                             "\r\n"
                                             "[TEXT]\r\n"
                                             "FontName=Courier New\r\n"));
    }

    void writeKeepsStrayBytesAndLineEnds_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        // The length is given because the text holds a NUL, where the conversion from a plain
        // literal would stop: 5 + 5 + 7 bytes make 17.
        QTest::newRow("NUL byte") << QByteArray("[s]\r\nk=1\r\nx=a\0b\r\n", 17) << QByteArray("[s]\r\nk=2\r\nx=a\0b\r\n", 17);
        QTest::newRow("LF line ends") << QByteArray("[s]\nk=1\n") << QByteArray("[s]\nk=2\n");
        // The rewritten last line gains a line break even though the file had none there.
        QTest::newRow("no final line break") << QByteArray("[s]\r\nk=1") << QByteArray("[s]\r\nk=2\r\n");
        QTest::newRow("windows-1251 bytes") << QByteArray("[s]\r\nk=1\r\n\xc8\xec\xff=\xe0\r\n") << QByteArray("[s]\r\nk=2\r\n\xc8\xec\xff=\xe0\r\n");
        // The mark at the start announces UTF-8, yet later lines are not valid in it. Decoding and
        // encoding the whole file again would replace those bytes, so untouched lines have to be
        // carried over as they are.
        QTest::newRow("utf-8 mark, bytes that are not utf-8")
            << QByteArray("\xef\xbb\xbf[s]\r\nk=1\r\nx=\xff\xd0\r\n[t]\r\n\xe0\r\n")
            << QByteArray("\xef\xbb\xbf[s]\r\nk=2\r\nx=\xff\xd0\r\n[t]\r\n\xe0\r\n");
        // The last line has no break, so one must be added before the new key or the two would run
        // together. The key is spelled as the caller gave it, having no earlier line to copy.
        QTest::newRow("utf-8 mark, bytes that are not utf-8, new key")
            << QByteArray("\xef\xbb\xbf[s]\r\nx=\xd0\r\n\x80y")
            << QByteArray("\xef\xbb\xbf[s]\r\nx=\xd0\r\n\x80y\r\nK=2\r\n");
        // Each line keeps its own ending: LF, CR LF and a lone CR all stay in place.
        QTest::newRow("mixed line ends") << QByteArray("[s]\nk=1\r\nx=1\r") << QByteArray("[s]\nk=2\r\nx=1\r");
    }
    void writeKeepsStrayBytesAndLineEnds()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        const QString path = dir.filePath("a.ini");
        putFile(path, before);
        // Upper-case names against a lower-case file, so the existing line has to be found by the
        // case-insensitive match.
        IniFile(path).writeInteger("S", "K", 2);
        QCOMPARE(fileBytes(path), after);
    }

    void writtenValuesReadBackUnchanged_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "Courier New" << "Courier New";
        // Reading trims outer blanks, so the writer has to protect them, and likewise quotes that
        // belong to the value itself.
        QTest::newRow("outer blanks") << " padded " << " padded ";
        QTest::newRow("enclosing quotes") << "\"q\"" << "\"q\"";
        // CR and LF each become one blank, so the pair gives two. Left in, they would start a new
        // line that could be read as another key.
        QTest::newRow("line breaks cannot split the line") << "a\r\nb" << "a  b";
        QTest::newRow("Cyrillic") << "Шрифт" << "Шрифт";
        QTest::newRow("beyond windows-1251") << "字体" << "字体";
    }
    void writtenValuesReadBackUnchanged()
    {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath("a.ini");
        // No file exists yet, so this write also has to create it.
        IniFile(path).writeString("s", "k", value);
        const IniFile again(path);
        QCOMPARE(again.value(u"s", u"k"), expected);
        // One line for the section and one for the key, which shows that the value did not spill
        // onto a third.
        QCOMPARE(again.lines().size(), 2);
    }

    void writeFailureNamesThePath_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("reason"); // the system's, after the path
        QTest::newRow("folder is a file") << "plain.txt/TAGLW.ini" << ". Not a directory";
        // For this row the message ends with the path, with no system reason after it.
        QTest::newRow("file is a folder") << "folder" << "";
    }
    void writeFailureNamesThePath()
    {
        QFETCH(QString, relative);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        // Both obstacles are made for every row: a plain file standing where a folder is needed,
        // and a folder standing where the file is needed.
        putFile(dir.filePath("plain.txt"), "text");
        QVERIFY(QDir(dir.path()).mkdir("folder"));
        const QString path = dir.filePath(relative);
        try {
            SettingsStore::write(path, SettingsValues());
            // Reached only when write() returns normally. QFAIL records the failure and leaves the
            // function, so the checks below are skipped.
            QFAIL("the write reported no failure");
        } catch (const Failure &failure) {
            QCOMPARE(failure.message(), "Unable to write to " + path + reason);
        }
        // A failed write must leave the file that stood in the way with its contents intact.
        QCOMPARE(fileBytes(dir.filePath("plain.txt")), QByteArray("text"));
    }

    void storeWritesElevenKeysInOrder()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("TAGLW.ini");
        // Only four fields are set; the other numbers and the font name in the expected bytes are
        // the defaults of SettingsValues.
        SettingsValues values;
        values.countStart = 1;
        values.lastDate = Now.date();
        values.lastTime = Now.time();
        values.fontCharset = 204;
        SettingsStore::write(path, values);
        QCOMPARE(fileBytes(path), QByteArray("[START]\r\n"
                                             "CountStart=1\r\n"
                                             "LastDate=05.03.2004\r\n"
                                             "LastTime=09:07:03\r\n"
                                             "\r\n"
                                             "[TEXT]\r\n"
                                             "FontColor=-2147483640\r\n"
                                             "FontName=MS Sans Serif\r\n"
                                             "FontSize=8\r\n"
                                             "FontCharset=204\r\n"
                                             "\r\n"
                                             "[MAIN]\r\n"
                                             "MemoColor=-2147483643\r\n"
                                             "\r\n"
                                             "[PANEL]\r\n"
                                             "Color1=-2147483638\r\n"
                                             "Color2=-2147483633\r\n"
                                             "PanelFont=8388608\r\n"));
        // The fallback moment passed here is a null one, so the right date and time can only have
        // come from the file.
        const SettingsValues back = SettingsStore::read(path, SettingsValues(), QDateTime());
        QCOMPARE(back.countStart, 1);
        QCOMPARE(back.lastDate, Now.date());
        QCOMPARE(back.lastTime, Now.time());
        QCOMPARE(back.fontCharset, 204);
    }

    void storeReadsMalformedValuesAsDefaults_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        // An empty byte array stands for a file that does not exist; the test then writes nothing.
        QTest::newRow("no file") << QByteArray() << "countStart" << "0";
        QTest::newRow("count 41") << QByteArray("[START]\nCountStart=41") << "countStart" << "41";
        QTest::newRow("count not a number") << QByteArray("[START]\nCountStart=many") << "countStart" << "0";
        // The expected date and time of the malformed rows are those of the fallback moment the
        // test passes to read(), not of the clock.
        QTest::newRow("date not a date") << QByteArray("[START]\nLastDate=yesterday") << "lastDate" << "12.12.2012";
        QTest::newRow("date read") << QByteArray("[START]\nLastDate=01.02.2003") << "lastDate" << "01.02.2003";
        QTest::newRow("time not a time") << QByteArray("[START]\nLastTime=25:99:00") << "lastTime" << "12:34:56";
        QTest::newRow("hex colour") << QByteArray("[TEXT]\nFontColor=0xFF") << "fontColor" << "255";
        // Only the low 8 bits are kept: 460 is 256 + 204, which leaves 204, and -1 has all bits
        // set, which leaves 255.
        QTest::newRow("charset low 8 bits") << QByteArray("[TEXT]\nFontCharset=460") << "fontCharset" << "204";
        QTest::newRow("negative charset") << QByteArray("[TEXT]\nFontCharset=-1") << "fontCharset" << "255";
        // A size has to be above zero and within reason to be accepted. 1638 is still taken, while
        // 2000000 falls back to 8.
        QTest::newRow("size zero keeps default") << QByteArray("[TEXT]\nFontSize=0") << "fontSize" << "8";
        QTest::newRow("size 1638") << QByteArray("[TEXT]\nFontSize=1638") << "fontSize" << "1638";
        QTest::newRow("absurd size keeps default") << QByteArray("[TEXT]\nFontSize=2000000") << "fontSize" << "8";
        QTest::newRow("empty font name keeps default") << QByteArray("[TEXT]\nFontName=") << "fontName" << "MS Sans Serif";
        // The key is present but under the wrong section, so it is not seen and the default colour
        // stands.
        QTest::newRow("memo colour in MAIN only") << QByteArray("[TEXT]\nMemoColor=7") << "memoColor" << "-2147483643";
    }
    void storeReadsMalformedValuesAsDefaults()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath("TAGLW.ini");
        if (!file.isEmpty())
            putFile(path, file);
        const SettingsValues v = SettingsStore::read(path, SettingsValues(), QDateTime(QDate(2012, 12, 12), QTime(12, 34, 56)));
        // All fields are turned into text so one table can check any of them. A field name missing
        // from this map would yield an empty string and fail the comparison.
        const QMap<QString, QString> fields{
            {"countStart", QString::number(v.countStart)},
            {"lastDate", v.lastDate.toString("dd.MM.yyyy")},
            {"lastTime", v.lastTime.toString("HH:mm:ss")},
            {"fontColor", QString::number(v.fontColor)},
            {"fontCharset", QString::number(v.fontCharset)},
            {"fontSize", QString::number(v.fontSize)},
            {"fontName", v.fontName},
            {"memoColor", QString::number(v.memoColor)},
        };
        QCOMPARE(fields.value(field), expected);
    }

    void lastRunText()
    {
        QCOMPARE(SettingsStore::lastRunText(QDate(2004, 3, 5), QTime(9, 7, 3)), "Последний запуск: 05.03.2004 в 09:07:03");
    }

    void choosesTheSettingsPath_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::addColumn<QString>("xdg");
        QTest::addColumn<QString>("expected");
        // A writable program folder wins even when a config home is set; the other rows apply only
        // when it is not writable.
        QTest::newRow("beside the executable") << true << "/cfg" << "/opt/t/TAGLW.ini";
        QTest::newRow("config home") << false << "/cfg" << "/cfg/tagloom/TAGLW.ini";
        QTest::newRow("no config home") << false << "" << "/home/u/.config/tagloom/TAGLW.ini";
        QTest::newRow("relative config home ignored") << false << "rel" << "/home/u/.config/tagloom/TAGLW.ini";
    }
    void choosesTheSettingsPath()
    {
        QFETCH(bool, writable);
        QFETCH(QString, xdg);
        QFETCH(QString, expected);
        // The folder, its writability and both home paths are passed in, so the test needs neither
        // a changed environment nor special permissions.
        QCOMPARE(SettingsLocation::choosePath("/opt/t", writable, xdg, "/home/u"), expected);
    }

    void colourValues_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QColor>("colour");
        const QPalette palette = QGuiApplication::palette();
        QTest::newRow("red") << 255 << QColor(255, 0, 0);
        // Red is in the lowest byte and blue in the third: 8388608 is 0x800000, so blue is 0x80,
        // or 128.
        QTest::newRow("navy") << 8388608 << QColor(0, 0, 128);
        // Three different bytes reveal a swapped order: 0x56 is red, 0x34 green and 0x12 blue, the
        // reverse of the usual RRGGBB reading.
        QTest::newRow("mixed") << 0x123456 << QColor(0x56, 0x34, 0x12);
        // A negative value has the top bit set and names a system colour by its low bits:
        // -2147483643 is 0x80000005, index 5. The expected colour comes from the palette, so the
        // row holds under any theme.
        QTest::newRow("system window") << -2147483643 << palette.color(QPalette::Base);
        QTest::newRow("system window text") << -2147483640 << palette.color(QPalette::Text);
        QTest::newRow("system button face") << -2147483633 << palette.color(QPalette::Button);
        // Index 255 has no palette colour assigned and gives black instead of an error.
        QTest::newRow("system index unknown") << int(0x800000FFu) << QColor(Qt::black);
    }
    void colourValues()
    {
        QFETCH(int, value);
        QFETCH(QColor, colour);
        QCOMPARE(ColourValue::toColour(value), colour);
        // A control still showing the colour keeps the value, system colours included.
        QCOMPARE(ColourValue::valueToStore(colour, value), value);
        // A system value cannot be recovered from the colour alone, since its index is lost once
        // it has become red, green and blue. Only explicit values are checked for the way back.
        if (!ColourValue::isSystem(value))
            QCOMPARE(ColourValue::fromColour(colour), value);
    }

    void changedColourIsStoredExplicitly()
    {
        const QColor chosen(1, 2, 3);
        // The chosen colour differs from what the stored system value shows, so it replaces that
        // value: 1 + 512 + 196608 is 197121.
        QCOMPARE(ColourValue::valueToStore(chosen, -2147483643), 1 + 2 * 256 + 3 * 65536);
    }
};

// The colour rows read the application palette, so a GUI application must exist while the tests
// run.
QTEST_MAIN(SettingsFileTest)
#include "test_settings_file.moc"
