// The README's table of keys says what the command table binds.
#include "shell/command_table.h"
#include "shell/comfort_keys.h"
#include <QKeySequence>
#include <QFile>
#include <QtTest>

// Both tests read the live tables through commandRows(), submenus() and comfortKeyRows(), so a row
// added there is checked without an edit here.
class ReadmeShortcutsTest : public QObject {
    Q_OBJECT
private slots:
    void readmeTableEqualsTheCommandTable()
    {
        QFile readme(QStringLiteral(TAGLOOM_SOURCE_DIR "/README.md"));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(readme.readAll());
        // The opening marker is matched by its first words only, so it may carry more text before
        // it closes. With either marker absent, indexOf gives -1 and the check below stops the
        // test.
        const qsizetype start = text.indexOf(QStringLiteral("<!-- shortcuts"));
        const qsizetype end = text.indexOf(QStringLiteral("<!-- /shortcuts -->"));
        QVERIFY(start >= 0 && end > start);

        QStringList documented;
        for (const QString &line : text.mid(start, end - start).split(u'\n')) {
            const QStringList cells = line.split(u'|');
            // A table line such as "| File | Open | Ctrl+O |" splits into five cells, the outer
            // two empty. Prose, the heading row and the dashed rule are passed over.
            if (cells.size() != 5 || cells[1].trimmed() == u"Menu" || cells[1].trimmed().startsWith(u"---"))
                continue;
            documented << cells[1].trimmed() + u'/' + cells[2].trimmed() + u'/' + cells[3].trimmed();
        }

        QStringList bound;
        for (const CommandRow &row : commandRows()) {
            // Rows with no menu, no key or the ShortcutTaken bit are not expected in the README.
            if (!row.menu || !row.shortcut || !*row.shortcut || (row.menuStyle & ShortcutTaken))
                continue;
            QString menu = QString::fromUtf8(row.caption); // an item on the menu bar itself
            for (const MenuBarRow &bar : submenus())
                if (qstrcmp(bar.name, row.menu) == 0)
                    menu = QString::fromUtf8(bar.caption);
            bound << menu + u'/' + QString::fromUtf8(row.caption) + u'/' + QString::fromLatin1(row.shortcut);
        }
        for (const ComfortKeyRow &row : comfortKeyRows())
            bound << menuCaption(row.menu) + u'/' + QString::fromUtf8(row.caption) + u'/' + QString::fromLatin1(row.shortcut);
        // The lists are compared in order, so the README must follow the command table and then
        // put the comfort keys last.
        QCOMPARE(documented, bound);
    }

    // The comforts' keys are free: no command has them, and no two comforts share one.
    void comfortKeysCollideWithNothing()
    {
        QList<QKeySequence> taken;
        // Unlike the README test, this counts rows marked ShortcutTaken too.
        for (const CommandRow &row : commandRows())
            if (row.shortcut && *row.shortcut)
                taken << QKeySequence(QString::fromLatin1(row.shortcut), QKeySequence::PortableText);
        taken << QKeySequence(Qt::Key_F10); // the menu bar's key
        for (const ComfortKeyRow &row : comfortKeyRows()) {
            const QKeySequence keys(QString::fromLatin1(row.shortcut), QKeySequence::PortableText);
            QVERIFY2(!keys.isEmpty(), row.item);
            QVERIFY2(!taken.contains(keys), row.item);
            // Adding each accepted key is what exposes a later comfort row with the same one.
            taken << keys;
        }
    }

private:
    static QString menuCaption(const char *name)
    {
        for (const MenuBarRow &bar : submenus())
            if (qstrcmp(bar.name, name) == 0)
                return QString::fromUtf8(bar.caption);
        return {};
    }
};

QTEST_GUILESS_MAIN(ReadmeShortcutsTest)
#include "test_readme_shortcuts.moc"
