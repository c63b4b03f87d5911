// Where a previewed page may read: the addresses of the browser view's own
// scheme and the files they stand for.
#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

class QFile;

// A page is shown at tagloom-page://<token>/<its name>, where the token, drawn
// at random, stands for the page's folder: the page reads the files of that
// folder and of the folders under it, and nothing else on the disk. A path
// that climbs out of the folder, through "..", an encoded slash or a symbolic
// link, is refused, and so are hidden names (".ssh", ".git") and anything
// that is not a regular file. Each folder keeps its token for the session, so
// one folder's pages share an origin and another folder's pages are foreign.
class PageFolders {
public:
    static constexpr char Scheme[] = "tagloom-page";

    // The address at which the local file `path` is shown.
    QUrl addressOf(const QString &path);
    // The address of a page whose text is in pageFile but which stands in
    // `folder` under pageFile's name: its relative links read that folder.
    QUrl addressOfStandIn(const QString &pageFile, const QString &folder);
    // For an address of ours, the local file it names (its fragment kept),
    // whether or not that may be read; any other address as it is.
    QUrl localAddress(const QUrl &address) const;

    enum class Refusal { None, UnknownFolder, Outside, Missing, NotAFile };
    struct Opened {
        std::unique_ptr<QFile> file; // open for reading; null when refused
        QByteArray mimeType;
        Refusal refusal = Refusal::None;
    };
    // Opens the file an address of ours names, read-only, when it may be read.
    Opened open(const QUrl &address) const;

    // The media type a file is served with, from its name.
    static QByteArray mimeTypeOf(const QString &fileName);

private:
    struct Folder {
        QString path;           // canonical, no trailing slash
        QString standInName;    // a name in the folder whose file is standInFile instead
        QString standInFile;
    };
    QUrl addressIn(const QString &folderPath, const QString &relative, const QString &standInFile);
    const Folder *folderOf(const QUrl &address) const;

    QHash<QString, Folder> m_folders; // by token
    QHash<QString, QString> m_tokens; // token by folder and stand-in
};
