#include "tables/table_readers.h"
#include "base/failure.h"
#include "support/table_fixtures.h"
#include <QDir>
#include <QHash>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

// A delimited text file is read a piece at a time: its records, their
// positions and the records found again at those positions (each read on its
// own or read ahead) are the same whatever the size of the pieces, down to a
// byte, so that no quote, line break, multi-byte character or encoding
// decision depends on where a piece ends.
class TestCsvPieces : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // Field names, then each record as its position and texts, then the
    // records found again by seeking their positions from the last to the
    // first; or the failure.
    static QStringList readAll(const QString &file, qsizetype pieceBytes)
    {
        QStringList lines;
        try {
            const std::unique_ptr<TableRows> rows = makeCsvTableReader(pieceBytes)->open(file, QString());
            QStringList names;
            for (const TableField &field : rows->fields()) names << field.name;
            lines << names.join(u'|');
            const auto record = [&] {
                QStringList cells;
                for (int i = 0; i < rows->fields().size() + 1; ++i) {
                    const TableValue value = rows->value(i);
                    cells << value.text.toString();
                    // Text given as UTF-8 is the same text.
                    QByteArrayView utf8;
                    if (rows->utf8Text(i, utf8)) {
                        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
                        if (QString(decoder.decode(utf8)) != value.text) cells << QStringLiteral("<utf8 differs>");
                    }
                }
                return cells.join(u'|');
            };
            QList<qint64> positions;
            while (rows->next()) {
                positions << rows->position().value_or(-1);
                lines << QString::number(positions.last()) + u':' + record();
            }
            for (qsizetype i = positions.size() - 1; i >= 0; --i) {
                rows->seek(positions[i]);
                lines << QStringLiteral("sought ") + QString::number(positions[i]) + u':' + record();
            }
            // Read ahead of seeks in turn, a few at a time, from the last record to the first.
            for (qsizetype end = positions.size(); end > 0; end -= 3) {
                std::vector<qint64> ahead;
                for (qsizetype i = end - 1; i >= 0 && i >= end - 3; --i) ahead.push_back(positions[i]);
                rows->readAhead(ahead);
                for (const qint64 position : ahead) {
                    rows->seek(position);
                    lines << QStringLiteral("read ahead ") + QString::number(position) + u':' + record();
                }
            }
            rows->walkEnded();
        } catch (const Failure &failure) {
            lines << failure.message();
        }
        return lines;
    }

    QString written(const QString &name, const QByteArray &bytes)
    {
        const QString file = m_dir.filePath(name);
        writeBytes(file, bytes);
        return file;
    }

    // Lines that put every awkward thing astride many piece ends.
    static QString mixedText()
    {
        QString text = QStringLiteral("Имя;\"Заметка\";Число\r\n");
        for (int i = 0; i < 300; ++i) {
            text += QStringLiteral("Ёлка %1;\"две\r\nстроки; \"\"в кавычках\"\"\";%1\n").arg(i);
            text += QStringLiteral("\r\n\"%1\"после;;\r").arg(QString(i % 7 * 40, u'ж'));
            text += QStringLiteral("abc;\"\"\"\";%1\r\n").arg(i * 3);
        }
        return text;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void recordsDoNotDependOnPieces_data()
    {
        QTest::addColumn<QString>("file");
        const QDir recorded(QStringLiteral(TEST_DATA_DIR "/csv"));
        for (const QString &name : recorded.entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name))
            QTest::newRow(qPrintable(name)) << recorded.filePath(name);

        const QString text = mixedText();
        QTest::newRow("mixed, utf-8") << written(QStringLiteral("utf8.csv"), text.toUtf8());
        QTest::newRow("mixed, utf-8 with its mark") << written(QStringLiteral("bom.csv"), "\xEF\xBB\xBF" + text.toUtf8());
        QByteArray windows1251;
        for (const QChar c : text)
            windows1251 += c.unicode() < 0x80 ? char(c.unicode()) : c == u'Ё' ? '\xA8' : char(c.unicode() - 0x410 + 0xC0);
        QTest::newRow("mixed, windows-1251") << written(QStringLiteral("1251.csv"), windows1251);
        QTest::newRow("mixed, utf-8 made invalid by its last byte")
            << written(QStringLiteral("late.csv"), text.toUtf8() + "\xD0");
        QTest::newRow("mixed, utf-8 ending in a NUL byte")
            << written(QStringLiteral("nul.csv"), text.toUtf8() + QByteArray("\0\xFF;x\n", 5));
        QByteArray utf16;
        for (const QChar c : u'\uFEFF' + text + u'\0' + QStringLiteral("после;конца"))
            utf16 += char(c.unicode() & 0xFF) + QByteArray(1, char(c.unicode() >> 8));
        QTest::newRow("mixed, utf-16") << written(QStringLiteral("utf16.csv"), utf16);
    }

    void recordsDoNotDependOnPieces()
    {
        QFETCH(QString, file);
        const QStringList whole = readAll(file, qsizetype(1) << 20);
        // A record sought, or read ahead and sought, is the one the walk gave at that position.
        QHash<QString, QString> walked;
        for (const QString &line : whole) {
            const qsizetype colon = line.indexOf(u':');
            if (colon < 0) continue;
            const QString where = line.left(colon), record = line.mid(colon + 1);
            const QString position = where.section(u' ', -1);
            if (where == position) walked.insert(position, record);
            else QCOMPARE(record, walked.value(position));
        }
        for (const qsizetype pieceBytes : {1, 2, 3, 4, 5, 7, 64, 4099})
            QCOMPARE(readAll(file, pieceBytes), whole);
    }
};

QTEST_GUILESS_MAIN(TestCsvPieces)
#include "test_csv_pieces.moc"
