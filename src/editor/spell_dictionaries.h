#pragma once
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// The spelling dictionaries (hunspell's .aff and .dic files) the check reads: a
// word is spelt right when any of them knows it. Each dictionary names its own
// encoding in its .aff file; words are converted to it and suggestions back.
class SpellDictionaries {
public:
    // The dictionaries looked for: Russian and English (United States).
    static QStringList defaultNames() { return {QStringLiteral("ru_RU"), QStringLiteral("en_US")}; }
    // Where the system's dictionaries are installed.
    static QString systemFolder() { return QStringLiteral("/usr/share/hunspell"); }

    SpellDictionaries();
    ~SpellDictionaries();
    SpellDictionaries(const SpellDictionaries &) = delete;
    SpellDictionaries &operator=(const SpellDictionaries &) = delete;

    // Loads those of the named dictionaries the folder holds; the names of those loaded.
    QStringList load(const QString &folder, const QStringList &names = defaultNames());
    bool isEmpty() const { return m_dictionaries.empty(); }

    bool isKnown(const QString &word) const;
    // Up to max suggestions, from every dictionary, the first one's first.
    QStringList suggestions(const QString &word, int max = 8) const;
    // The word counts as spelt right until the dictionaries are loaded again.
    void addWord(const QString &word);

private:
    struct Dictionary;
    std::vector<std::unique_ptr<Dictionary>> m_dictionaries;
};
