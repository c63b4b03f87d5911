#include "tables/table_order.h"
#include "tables/text_collation_keys.h"
#include <QTest>

// Collation keys order texts exactly as the collator the order once used
// compares them, for every kind of locale (and the C locale, which compares
// without ICU).
class TestTextCollationKeys : public QObject {
    Q_OBJECT

    static int sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

private slots:
    void keysOrderAsTheCollatorCompares_data()
    {
        QTest::addColumn<QString>("locale");
        for (const char *name : {"ru_RU", "uk_UA", "en_US", "en_GB", "de_DE", "sv_SE", "da_DK", "tr_TR", "es_ES",
                                 "ja_JP", "zh_CN", "sr_Latn_RS", "C"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void keysOrderAsTheCollatorCompares()
    {
        QFETCH(QString, locale);
        // Lone surrogates, a NUL inside, units on each side of where a C-locale key's unit grows longer.
        QStringList texts{QString(QChar(0xD800)), QString(QChar(0xDC00)) + u'x', QStringLiteral("a") + QChar(0) + u'b',
                          QString(QChar(0x7F)), QString(QChar(0x80)), QString(QChar(0x3FFF)), QString(QChar(0x4000))};
        for (const char16_t *text : {
            u"Ё", u"Е", u"е", u"ё", u"Ёлка", u"елка", u"Ель", u"ель", u"Жанна", u"Яков", u"Ґанок", u"Їжак", u"apfel",
            u"Apfel", u"äpfel", u"Äpfel", u"zebra", u"Öl", u"oe", u"Straße", u"STRASSE", u"strasse", u"İstanbul",
            u"istanbul", u"Istanbul", u"ıi", u"10", u"9", u"Name 1234", u"Name 5", u"a b", u"a-b", u"ab", u"a,b",
            u"Æble", u"Åse", u"aa", u"ch", u"cz", u"ll", u"ñ", u"中文", u"日本", u"カタカナ", u"かたかな", u"😀", u"😁",
            u"\U00010400", u"\U00010428", u"\uFEFF", u"\uFEFFa", u"ǅ", u"ǆ", u"Ǆ", u"ﬀ", u"ff", u"é", u"e\u0301",
            u"\u0301e", u"Ω", u"ω", u"ς", u"σ", u"x\ty", u"x y", u"x", u""})
            texts.append(QStringView(text).toString());
        const QLocale chosen(locale);
        const QCollator collator = TableOrder::textCollator(chosen);
        TextCollationKeys keys(chosen);
        QList<QByteArray> keyOf;
        for (const QString &text : texts) keyOf.append(keys.keyOf(text).toByteArray());
        for (qsizetype i = 0; i < texts.size(); ++i)
            for (qsizetype j = 0; j < texts.size(); ++j)
                QVERIFY2(sign(TextCollationKeys::compare(keyOf[i], keyOf[j])) == sign(collator.compare(texts[i], texts[j])),
                         qPrintable(texts[i] + QStringLiteral(" / ") + texts[j]));
    }

    // Remembered keys are the keys, through slots that texts share, texts
    // and keys too long to remember, and everything forgotten when the room
    // is full.
    void rememberedKeysAreTheKeys_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("ru_RU") << QStringLiteral("ru_RU");
        QTest::newRow("C") << QStringLiteral("C");
    }

    void rememberedKeysAreTheKeys()
    {
        QFETCH(QString, locale);
        const QStringList texts{QStringLiteral("Ёлка"), QStringLiteral("ель"),        QStringLiteral("Name 5"),
                                QStringLiteral("a"),    QString(40, u'ж'),            QStringLiteral("ЕЛЬ"),
                                QString(),              QStringLiteral("Name 1234"), QStringLiteral("b")};
        TextCollationKeys keys{QLocale(locale)};
        RememberedCollationKeys remembered(QLocale(locale), 2, 64);
        for (int i = 0; i < 200; ++i) {
            const QString &text = texts[(i * 7 + i / 9) % texts.size()];
            QCOMPARE(remembered.keyOf(text).toByteArray(), keys.keyOf(text).toByteArray());
        }
    }
};

QTEST_GUILESS_MAIN(TestTextCollationKeys)
#include "test_text_collation_keys.moc"
