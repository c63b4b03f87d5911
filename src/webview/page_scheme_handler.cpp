#include "page_scheme_handler.h"
#include "platform/page_folders.h"
#include <QFile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

PageSchemeHandler::PageSchemeHandler(PageFolders &folders, QObject *parent)
    : QWebEngineUrlSchemeHandler(parent), m_folders(folders)
{
}

// A host names the folder, so that each folder is an origin of its own. The
// scheme is neither local nor secure: its pages reach no file:// address, and
// the pictures and styles a page takes from the web load as they would for a
// file on the disk. Requests within one origin (XMLHttpRequest) are allowed.
void PageSchemeHandler::registerScheme()
{
    if (QWebEngineUrlScheme::schemeByName(PageFolders::Scheme).name() == PageFolders::Scheme)
        return;
    QWebEngineUrlScheme scheme(PageFolders::Scheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

void PageSchemeHandler::requestStarted(QWebEngineUrlRequestJob *job)
{
    if (job->requestMethod() != "GET") {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    PageFolders::Opened opened = m_folders.open(job->requestUrl());
    switch (opened.refusal) {
    case PageFolders::Refusal::None: {
        QFile *file = opened.file.release();
        file->setParent(job);
        job->reply(opened.mimeType, file);
        return;
    }
    case PageFolders::Refusal::Outside:
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    case PageFolders::Refusal::UnknownFolder:
    case PageFolders::Refusal::Missing:
    case PageFolders::Refusal::NotAFile:
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
}
