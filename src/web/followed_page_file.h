// The followed document as a page file the browser view loads.
#pragma once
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

    // Writes html as the page. Returns the file's address; throws Failure
    // when it cannot be written.
    QUrl write(const QString &html);

private:
    std::unique_ptr<QTemporaryDir> m_folder;
};
