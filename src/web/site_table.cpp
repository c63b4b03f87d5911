/*
 * Supplies the launcher's captions and the targets they open, taking the addresses from the build
 * texts. The author's two entries go through the same functions that other callers use, so both
 * places open identical targets.
 */
#include "web/site_table.h"
#include "build_texts.h"

QString authorWebTarget()
{
    return QString::fromUtf8(BuildTexts::AuthorWeb);
}

QString authorMailTarget()
{
    return QStringLiteral("mailto:") + QString::fromUtf8(BuildTexts::AuthorEmail);
}

const QList<SiteItem> &siteTable()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. An entry's position serves as its radio button's id and fixes its grid cell; moving
    // an entry moves its button too.
    static const QList<SiteItem> table = {
        {QStringLiteral("Сайт автора"), authorWebTarget()},
        {QStringLiteral("E-mail автора"), authorMailTarget()},
        {QStringLiteral("Microsoft"), QString::fromUtf8(BuildTexts::SiteMicrosoft)},
        {QStringLiteral("Yandex"), QString::fromUtf8(BuildTexts::SiteYandex)},
        {QStringLiteral("Rambler"), QString::fromUtf8(BuildTexts::SiteRambler)},
        {QStringLiteral("Апорт"), QString::fromUtf8(BuildTexts::SiteAport)},
        {QStringLiteral("Google"), QString::fromUtf8(BuildTexts::SiteGoogle)},
        {QStringLiteral("Fast"), QString::fromUtf8(BuildTexts::SiteFast)},
        {QStringLiteral("Yahoo"), QString::fromUtf8(BuildTexts::SiteYahoo)},
        {QStringLiteral("Altavista"), QString::fromUtf8(BuildTexts::SiteAltavista)},
        {QStringLiteral("1c"), QString::fromUtf8(BuildTexts::Site1c)},
        {QStringLiteral("Borland"), QString::fromUtf8(BuildTexts::SiteBorland)},
        {QStringLiteral("Teoma"), QString::fromUtf8(BuildTexts::SiteTeoma)},
        {QStringLiteral("mp3Search"), QString::fromUtf8(BuildTexts::SiteMp3Search)},
    };
    return table;
}
