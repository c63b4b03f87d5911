#pragma once
#include <QList>
#include <QString>

// One destination of the site launcher's list.
struct SiteItem {
    QString caption;
    QString target; // handed to ShellOpen as it stands
};

// The fourteen destinations, in list order: the first seven fill the left
// column, the other seven the right one.
const QList<SiteItem> &siteTable();

// The author's addresses as the contact labels and the site list open them.
QString authorWebTarget();
QString authorMailTarget(); // "mailto:" and the author's e-mail address
