// The followed document as a page file the browser view loads.
#pragma once
#include <QString>
#include <QUrl>
#include <memory>

class QTemporaryDir;

// The view is given a file rather than the text itself: the engine refuses
// text pages of 2 MB and more. The file lives in a folder of its own, readable
// by the user alone, in the runtime folder, and goes when this object does.
class FollowedPageFile {
public:
    FollowedPageFile();
    ~FollowedPageFile();

    // Writes html as the page, with a base element for baseUrl when it has
    // none, so that its relative links and pictures resolve against baseUrl.
    // Returns the file's address; throws Failure when it cannot be written.
    QUrl write(const QString &html, const QUrl &baseUrl);

    // html with <base href="baseUrl"> where it has no base address of its own:
    // at the start of its head, else of its html element, else after its
    // document type, else at its very start.
    static QString withBase(const QString &html, const QUrl &baseUrl);

private:
    std::unique_ptr<QTemporaryDir> m_folder;
};
