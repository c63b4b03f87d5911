// The preview window TForm2: shows a page in a browser view, or follows the main window's document.
#pragma once
#include "platform/file_dialog.h"
#include "platform/web_view.h"
#include "web/followed_page_file.h"
#include <QWidget>
#include <memory>

class AnswerWatch;
class DocumentFollower;
class FollowSetting;
class FollowedDocument;
class QAction;
class QFrame;
class QLabel;
class QMenuBar;
class QTimer;
class QVBoxLayout;
class ViewCrashNotice;
class ViewFallback;

// The browser view is made the first time the window is shown; until then the
// program has no browser engine loaded. The window shows at once, maximised,
// and the view takes its place once the window is painted (the engine takes
// a while to start). Closing the window only hides it.
class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(QWidget *parent = nullptr);
    ~TForm2() override;

    QMenuBar *MainMenu1 = nullptr;
    QAction *N1 = nullptr; // open a page
    QAction *N2 = nullptr; // follow the document
    QWidget *WebBrowser1 = nullptr;
    QFrame *StatusBar1 = nullptr;
    FileDialog OpenDialog1;
    QTimer *Timer1 = nullptr;

    QLabel *panel(int index) const;
    // The view, once made; null before the first showing or when none could be made.
    WebView *webView() const { return m_view.get(); }
    ViewFallback *fallback() const { return m_fallback; }
    // Shown in place of the view while its page's process is gone; null until it first went.
    ViewCrashNotice *crashNotice() const { return m_crashNotice; }
    // Asks the page shown, while the window is visible, whether it still answers.
    AnswerWatch *answerWatch() const { return m_answers; }

    // The document "Следить за документом" follows and where its state is kept.
    void setFollowedDocument(FollowedDocument *document, FollowSetting *setting);
    bool isFollowing() const;

public slots:
    void N1Click();
    void N2Click();
    void Timer1Timer();

    void setVisible(bool visible) override;

protected:
    bool event(QEvent *event) override;

private:
    void FormCreate();
    void prepareForView();
    void makeView();
    void showFallback(const std::exception &error);
    void follow(bool on);
    void render(const QString &html, const QUrl &baseUrl, DocumentShowing showing);
    void openPageInDesktopBrowser();
    void rendererEnded(RendererEnd how, int exitCode);
    void reloadAfterRendererEnded();
    void showViewAgain();
    void watchAnswersAfresh();
    void pageStoppedAnswering();

    QLabel *m_panels[2] = {nullptr, nullptr};
    QVBoxLayout *m_browserLayout = nullptr;
    std::unique_ptr<WebView> m_view;
    QWidget *m_viewStarting = nullptr; // stands in the view's place until it is made
    ViewFallback *m_fallback = nullptr;
    ViewCrashNotice *m_crashNotice = nullptr;
    bool m_shownBefore = false;
    bool m_viewQueued = false;
    FollowedPageFile m_pageFile;
    bool m_renderFailureShown = false;
    QString m_pagePath; // the page last opened with N1
    DocumentFollower *m_follower = nullptr;
    FollowSetting *m_followSetting = nullptr;
    AnswerWatch *m_answers = nullptr;
};
