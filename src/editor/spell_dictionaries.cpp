/*
 * Loads hunspell dictionaries and puts each question to them in turn. Every word is first
 * converted to the encoding of the dictionary asked, and a dictionary that cannot hold the word is
 * passed over. Suggestions come back through the same dictionary's decoder.
 */
#include "editor/spell_dictionaries.h"
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <hunspell.hxx>

struct SpellDictionaries::Dictionary {
    Dictionary(const QString &aff, const QString &dic)
        : speller(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData()),
          encoder(speller.get_dict_encoding().c_str()), decoder(speller.get_dict_encoding().c_str())
    {
    }
    // The word in the dictionary's encoding; empty when the encoding cannot hold it.
    std::string encoded(const QString &word)
    {
        QByteArray bytes = encoder.encode(word);
        if (encoder.hasError()) {
            // Clears the error, which would otherwise make the next word look unconvertible too.
            encoder.resetState();
            return {};
        }
        return bytes.toStdString();
    }

    // Has to stay declared before the converters: members are built in this order, and both ask
    // the speller for its encoding.
    Hunspell speller;
    QStringEncoder encoder;
    QStringDecoder decoder;
};

SpellDictionaries::SpellDictionaries() = default;
// Defined here because destroying the unique_ptr elements needs the complete Dictionary type.
SpellDictionaries::~SpellDictionaries() = default;

QStringList SpellDictionaries::load(const QString &folder, const QStringList &names)
{
    // The old dictionaries go first, even if no new one is found, and the words added to them go
    // too.
    m_dictionaries.clear();
    QStringList loaded;
    for (const QString &name : names) {
        const QString aff = folder + u'/' + name + QStringLiteral(".aff");
        const QString dic = folder + u'/' + name + QStringLiteral(".dic");
        if (!QFileInfo(aff).isFile() || !QFileInfo(dic).isFile())
            continue;
        auto dictionary = std::make_unique<Dictionary>(aff, dic);
        if (!dictionary->encoder.isValid() || !dictionary->decoder.isValid())
            continue; // an encoding Qt cannot convert
        m_dictionaries.push_back(std::move(dictionary));
        loaded << name;
    }
    return loaded;
}

// Although const, this changes the state of the converters, so calls on one object must not
// overlap between threads.
bool SpellDictionaries::isKnown(const QString &word) const
{
    for (const auto &dictionary : m_dictionaries) {
        const std::string encoded = dictionary->encoded(word);
        if (!encoded.empty() && dictionary->speller.spell(encoded))
            return true;
    }
    return false;
}

QStringList SpellDictionaries::suggestions(const QString &word, int max) const
{
    QStringList found;
    for (const auto &dictionary : m_dictionaries) {
        const std::string encoded = dictionary->encoded(word);
        if (encoded.empty())
            continue;
        for (const std::string &suggestion : dictionary->speller.suggest(encoded)) {
            const QString text = dictionary->decoder.decode(QByteArrayView(suggestion.data(), qsizetype(suggestion.size())));
            if (!found.contains(text))
                found << text;
            // Later dictionaries only fill what is left: with max 8 and 6 from the first, the
            // second adds at most 2.
            if (found.size() >= max)
                return found;
        }
    }
    return found;
}

void SpellDictionaries::addWord(const QString &word)
{
    for (const auto &dictionary : m_dictionaries) {
        const std::string encoded = dictionary->encoded(word);
        // Added to the speller in memory only; the .dic file does not change.
        if (!encoded.empty())
            dictionary->speller.add(encoded);
    }
}
