/*
 * Underlines misspelt words in and around the visible part of a Memo without holding up typing. An
 * edit or a scroll calls schedule, which restarts the idle timer; when it runs out, startPass
 * collects the words in range and checkSlice looks them up in portions, arming the slice timer
 * until none are left. Dictionaries are loaded on a separate thread when first needed and shared
 * between editors through lastLoaded. Apart from that loading, everything runs on the main thread.
 */
#include "editor/spelling_marks.h"
#include "editor/memo.h"
#include "editor/spelling_words.h"
#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <algorithm>

using B = QsciScintillaBase;

namespace {
// Limit for the remembered verdicts of one editor; on reaching it isKnown forgets them all and
// starts again.
constexpr qsizetype kMaxKnownWords = 200000;

// The dictionaries last loaded, by folder and names: every editor shares them.
struct LoadedDictionaries {
    // Empty before the first load and so equal to no real key, since keyOf puts in at least the
    // bar.
    QString key;
    std::shared_ptr<SpellDictionaries> dictionaries;
};
// Has no lock: the loading thread does not write here itself but posts its result to the main
// thread.
LoadedDictionaries &lastLoaded()
{
    static LoadedDictionaries loaded;
    return loaded;
}
QString keyOf(const QString &folder, const QStringList &names) { return folder + u'|' + names.join(u','); }
}

SpellingMarks::SpellingMarks(Memo &memo) : QObject(&memo), m_memo(memo)
{
    m_idle.setSingleShot(true);
    m_idle.setInterval(IdlePauseMs);
    connect(&m_idle, &QTimer::timeout, this, &SpellingMarks::startPass);
    m_slice.setSingleShot(true);
    // Zero lets the event loop deal with waiting input between two slices.
    m_slice.setInterval(0);
    connect(&m_slice, &QTimer::timeout, this, &SpellingMarks::checkSlice);
    connect(&m_memo.document(), &Document::changed, this, &SpellingMarks::schedule);
    connect(&m_memo, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        // Scrolling brings lines into view that the last pass may not have covered.
        if (updated & (B::SC_UPDATE_V_SCROLL | B::SC_UPDATE_H_SCROLL))
            schedule();
    });
    m_memo.SendScintilla(B::SCI_INDICSETSTYLE, static_cast<unsigned long>(Indicator), static_cast<long>(B::INDIC_SQUIGGLE));
    m_memo.SendScintilla(B::SCI_INDICSETFORE, static_cast<unsigned long>(Indicator), QColor(Qt::red));
}

SpellingMarks::~SpellingMarks() = default;

// Switching off drops the pass and the marks but keeps the dictionaries and verdicts, so switching
// on again needs no new load.
void SpellingMarks::setOn(bool on)
{
    m_on = on;
    if (!on) {
        m_idle.stop();
        m_slice.stop();
        m_words.clear();
        clearMarks();
        return;
    }
    schedule();
}

void SpellingMarks::useDictionaries(const QString &folder, const QStringList &names)
{
    m_folder = folder;
    m_names = names;
    m_dictionaries.reset();
    m_known.clear();
    // Makes a load still running count as outdated when it reports back; with m_loading cleared,
    // the next pass can start loading the new names at once.
    ++m_loadGeneration;
    m_loading = false;
    schedule();
}

// Loads on the calling thread and returns only when done. It also outdates a background load, so
// that one cannot replace these dictionaries later.
QStringList SpellingMarks::loadNow()
{
    auto dictionaries = std::make_shared<SpellDictionaries>();
    const QStringList loaded = dictionaries->load(m_folder, m_names);
    m_dictionaries = dictionaries;
    lastLoaded() = {keyOf(m_folder, m_names), dictionaries};
    m_known.clear();
    ++m_loadGeneration;
    m_loading = false;
    return loaded;
}

void SpellingMarks::startLoading()
{
    if (m_loading)
        return;
    // The same dictionaries were loaded before, perhaps for another editor, and are shared instead
    // of read again.
    if (lastLoaded().key == keyOf(m_folder, m_names)) {
        m_dictionaries = lastLoaded().dictionaries;
        schedule();
        return;
    }
    m_loading = true;
    // Copies for the thread, as the members may change while it runs.
    const quint64 generation = m_loadGeneration;
    const QString folder = m_folder;
    const QStringList names = m_names;
    // The editor may be destroyed during the load. The pointer is tested only in the call posted
    // to the main thread, where the editor lives.
    QPointer<SpellingMarks> self(this);
    QThread *thread = QThread::create([self, generation, folder, names] {
        auto dictionaries = std::make_shared<SpellDictionaries>();
        dictionaries->load(folder, names);
        QMetaObject::invokeMethod(qApp, [self, generation, dictionaries, key = keyOf(folder, names)] {
            // Kept even when this editor is gone or wants others by now, since another editor may
            // ask for the same key.
            lastLoaded() = {key, dictionaries};
            if (!self || self->m_loadGeneration != generation)
                return;
            self->m_dictionaries = dictionaries;
            self->m_loading = false;
            self->schedule();
        });
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::LowPriority);
}

// Each call starts the pause anew, so a pass begins only after a quiet spell. Collected words are
// dropped because their positions may no longer fit the text.
void SpellingMarks::schedule()
{
    if (!m_on)
        return;
    m_slice.stop();
    m_words.clear();
    m_idle.start();
}

void SpellingMarks::clearMarks()
{
    m_memo.SendScintilla(B::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(Indicator));
    m_memo.SendScintilla(B::SCI_INDICATORCLEARRANGE, 0UL, m_memo.SendScintilla(B::SCI_GETLENGTH));
}

void SpellingMarks::startPass()
{
    if (!m_on)
        return;
    if (!m_dictionaries) {
        // The pass is given up here; once the dictionaries are there, schedule brings it back.
        startLoading();
        return;
    }
    if (m_dictionaries->isEmpty())
        return;
    // Scintilla counts display lines, of which a wrapped document line has several, so the first
    // one shown is converted to a document line.
    const long firstShown = m_memo.SendScintilla(B::SCI_DOCLINEFROMVISIBLE,
                                                 static_cast<unsigned long>(m_memo.SendScintilla(B::SCI_GETFIRSTVISIBLELINE)));
    const long lastShown = firstShown + m_memo.SendScintilla(B::SCI_LINESONSCREEN);
    const long lines = m_memo.SendScintilla(B::SCI_GETLINECOUNT);
    qint64 start = m_memo.SendScintilla(B::SCI_POSITIONFROMLINE, static_cast<unsigned long>(std::max(0L, firstShown - MarginLines)));
    qint64 end = m_memo.SendScintilla(B::SCI_POSITIONFROMLINE, static_cast<unsigned long>(std::min(lines - 1, lastShown + MarginLines)));
    // So far end is the start of the last line; this moves it to that line's end.
    end = m_memo.SendScintilla(B::SCI_GETLINEENDPOSITION,
                               static_cast<unsigned long>(m_memo.SendScintilla(B::SCI_LINEFROMPOSITION, static_cast<unsigned long>(end))));
    // Very long lines: the part around the first character in view.
    if (end - start > MaxCheckedBytes) {
        const qint64 seen = m_memo.SendScintilla(B::SCI_POSITIONFROMPOINT, 0UL, 0L);
        // About a quarter of the limit lies before the first character in view and the rest after
        // it, unless the range starts nearer.
        start = std::max<qint64>(start, seen - MaxCheckedBytes / 4);
        end = std::min<qint64>(end, start + MaxCheckedBytes);
    }
    // Read a little before the range to know whether it starts inside markup.
    const qint64 context = std::min<qint64>(start, MaxCheckedBytes / 4);
    const qint64 readFrom = start - context;
    // Points into Scintilla's own buffer, so the words have to be collected before any further
    // call that could move the text.
    const char *bytes = reinterpret_cast<const char *>(
        m_memo.SendScintilla(B::SCI_GETRANGEPOINTER, static_cast<unsigned long>(readFrom), static_cast<long>(end - readFrom)));
    const QByteArrayView text(bytes, end - readFrom);
    m_words.clear();
    for (const SpellingWords::Span &word : SpellingWords::outsideMarkup(text, context))
        m_words.push_back({readFrom + word.start, word.length});
    m_memo.SendScintilla(B::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(Indicator));
    // Clears just the range about to be checked; marks elsewhere stay until a pass reaches them.
    m_memo.SendScintilla(B::SCI_INDICATORCLEARRANGE, static_cast<unsigned long>(start), static_cast<long>(end - start));
    m_next = 0;
    // Ties the collected positions to this state of the text; checkSlice gives up when it has
    // changed.
    m_passVersion = m_memo.document().textVersion();
    checkSlice();
}

// Needs loaded dictionaries, which checkSlice makes sure of. Both verdicts are remembered, so a
// repeated word costs one lookup.
bool SpellingMarks::isKnown(const QString &word)
{
    const auto found = m_known.constFind(word);
    if (found != m_known.constEnd())
        return *found;
    if (m_known.size() >= kMaxKnownWords)
        m_known.clear();
    const bool known = m_dictionaries->isKnown(word);
    m_known.insert(word, known);
    return known;
}

void SpellingMarks::checkSlice()
{
    if (!m_on || !m_dictionaries || m_memo.document().textVersion() != m_passVersion)
        return;
    // Set again for each slice, since the current indicator is shared state of the editor and may
    // have been switched in between.
    m_memo.SendScintilla(B::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(Indicator));
    const std::size_t stop = std::min(m_words.size(), m_next + WordsPerSlice);
    for (; m_next < stop; ++m_next) {
        const Pending &word = m_words[m_next];
        const char *bytes = reinterpret_cast<const char *>(
            m_memo.SendScintilla(B::SCI_GETRANGEPOINTER, static_cast<unsigned long>(word.start), static_cast<long>(word.length)));
        if (!isKnown(QString::fromUtf8(bytes, word.length)))
            m_memo.SendScintilla(B::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(word.start), static_cast<long>(word.length));
    }
    if (m_next < m_words.size()) {
        m_slice.start();
        return;
    }
    m_words.clear();
    // Reached once all words are done, also when the range held none.
    emit checked();
}

// Runs a whole pass before returning, loading the dictionaries if need be. m_on is set for the
// time being because startPass and checkSlice do nothing without it.
void SpellingMarks::checkShownPartNow()
{
    if (!m_dictionaries)
        loadNow();
    m_idle.stop();
    const bool on = m_on;
    m_on = true;
    startPass();
    // startPass has already done the first slice; the last one empties m_words and so ends the
    // loop.
    while (!m_words.empty() && m_next < m_words.size())
        checkSlice();
    m_on = on;
}

// Relies on the marks drawn, not on a new lookup: a word no pass has reached yet gives an empty
// Word. Position and result are in bytes.
SpellingMarks::Word SpellingMarks::misspeltAt(qint64 position) const
{
    const auto indicator = static_cast<unsigned long>(Indicator);
    if (!m_on || position < 0 || m_memo.SendScintilla(B::SCI_INDICATORVALUEAT, indicator, static_cast<long>(position)) == 0)
        return {};
    const qint64 start = m_memo.SendScintilla(B::SCI_INDICATORSTART, indicator, static_cast<long>(position));
    const qint64 end = m_memo.SendScintilla(B::SCI_INDICATOREND, indicator, static_cast<long>(position));
    const char *bytes = reinterpret_cast<const char *>(
        m_memo.SendScintilla(B::SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), static_cast<long>(end - start)));
    return {start, end - start, QString::fromUtf8(bytes, end - start)};
}

QStringList SpellingMarks::suggestions(const QString &word) const
{
    return m_dictionaries ? m_dictionaries->suggestions(word) : QStringList();
}

void SpellingMarks::addWord(const QString &word)
{
    if (!m_dictionaries)
        return;
    m_dictionaries->addWord(word);
    // Overrides a remembered "unknown", which would otherwise keep the word marked; the new pass
    // then removes its underline.
    m_known.insert(word, true);
    schedule();
}
