// The followed document as a page file the browser view loads.
#pragma once
#include "base/outcome.h"
#include <QString>
#include <QUrl>
#include <memory>

class QTemporaryDir;

// The view is given a file rather than the text itself: the engine refuses
// text pages of 2 MB and more. The file lives in a folder of its own, readable
// by the user alone, in the runtime folder, and goes when this object does.
// The view shows it as if it stood in the document's folder, so its relative
// links and pictures need no base address written into the page.
class FollowedPageFile {
public:
    FollowedPageFile();
    ~FollowedPageFile();

    // Writes html as the page, or fails with the reason it could not.
    Outcome write(const QString &html);
    // The page file's address once a write made its folder; empty before.
    QUrl address() const;

private:
    QString pagePath() const;

    std::unique_ptr<QTemporaryDir> m_folder;
};
