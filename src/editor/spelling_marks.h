#pragma once
#include "editor/spell_dictionaries.h"
#include <QHash>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

class Memo;

// Underlines the misspelt words of the shown part of the editor's text with a
// squiggle. It checks the lines in view and a few around them, a short while
// after the last change or scroll, a slice of words at a time, so typing never
// waits for it, also on the largest pages. The dictionaries load on a thread
// of their own the first time they are needed, once for the whole program.
class SpellingMarks : public QObject {
    Q_OBJECT
public:
    static constexpr int Indicator = 18;
    static constexpr int IdlePauseMs = 400;
    // Lines checked above and below those in view.
    static constexpr int MarginLines = 20;
    // The most bytes of text one check reads, around the view.
    static constexpr qint64 MaxCheckedBytes = 256 * 1024;
    // The most words checked before the program's events are let through.
    static constexpr int WordsPerSlice = 200;

    explicit SpellingMarks(Memo &memo);
    ~SpellingMarks() override;

    bool isOn() const { return m_on; }
    void setOn(bool on);
    // Loads the named dictionaries from the folder (on a thread of its own)
    // the next time they are needed.
    void useDictionaries(const QString &folder, const QStringList &names = SpellDictionaries::defaultNames());
    // Loads the dictionaries at once, waiting for them; the names of those loaded.
    QStringList loadNow();
    bool dictionariesReady() const { return m_dictionaries != nullptr; }

    // The misspelt word at a byte position: its start and length, or length 0.
    struct Word {
        qint64 start = 0;
        qint64 length = 0;
        QString text;
    };
    Word misspeltAt(qint64 position) const;
    QStringList suggestions(const QString &word) const;
    // The word is spelt right for the rest of the session.
    void addWord(const QString &word);

    // Checks the shown part now, whole (for tests and after loading).
    void checkShownPartNow();

signals:
    // A check of the shown part ended.
    void checked();

private:
    void schedule();
    void startPass();
    void checkSlice();
    void clearMarks();
    void startLoading();
    bool isKnown(const QString &word);

    Memo &m_memo;
    bool m_on = false;
    QString m_folder = SpellDictionaries::systemFolder();
    QStringList m_names = SpellDictionaries::defaultNames();
    std::shared_ptr<SpellDictionaries> m_dictionaries;
    bool m_loading = false;
    quint64 m_loadGeneration = 0;
    QHash<QString, bool> m_known;
    QTimer m_idle;
    QTimer m_slice;
    // The pass under way: its words (absolute byte positions) and the text version read.
    struct Pending {
        qint64 start;
        qint64 length;
    };
    std::vector<Pending> m_words;
    std::size_t m_next = 0;
    quint64 m_passVersion = 0;
};
