/*
 * Turns a filter text into Qt's name filters once, then hands each request to the file chooser in
 * the seams and remembers a confirmed answer for the next opening.
 */
#include "platform/file_dialog.h"
#include "platform/file_chooser.h"
#include "platform/seams.h"

FileDialog::FileDialog(Kind kind, const QString &filter, const QString &defaultExtension)
    : m_kind(kind), m_nameFilters(nameFiltersFrom(filter))
{
    m_defaultSuffix = defaultExtension;
    // "*.html" becomes "html", as the request wants the suffix without its dot.
    while (m_defaultSuffix.startsWith(u'*') || m_defaultSuffix.startsWith(u'.'))
        m_defaultSuffix.remove(0, 1);
}

QStringList FileDialog::nameFiltersFrom(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList result;
    // Steps by pairs; a last caption without a pattern is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        // Qt reads blank-separated patterns; a caption that already shows them is kept as it is.
        const QString patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts).join(u' ').simplified();
        const QString shown = u'(' + patterns + u')';
        // "*.DB|*.db" gives "*.DB (*.db)", while a caption already ending in "(*.db)" is not given
        // it twice.
        result << (parts[i].endsWith(shown) ? parts[i] : QStringLiteral("%1 %2").arg(parts[i], shown));
    }
    return result;
}

bool FileDialog::execute(QWidget *parent)
{
    FileChoiceRequest request;
    request.parent = parent;
    request.save = m_kind == Save;
    request.nameFilters = m_nameFilters;
    request.filterIndex = m_filterIndex;
    request.fileName = m_fileName;
    request.defaultSuffix = m_defaultSuffix;
    const auto choice = seams().fileChooser->choose(request);
    if (!choice || choice->path.isEmpty())
        return false;
    m_fileName = choice->path;
    m_filterIndex = choice->filterIndex;
    return true;
}
