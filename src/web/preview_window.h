// The preview window TForm2: shows a page in a browser view, or follows the main window's document.
#pragma once
#include "platform/file_dialog.h"
#include <QWidget>
#include <memory>

class DocumentFollower;
class FollowSetting;
class FollowedDocument;
class QAction;
class QFrame;
class QLabel;
class QMenuBar;
class QTimer;
class QVBoxLayout;
class ViewFallback;
class WebView;

// The browser view is made the first time the window is shown; until then the
// program has no browser engine loaded. Closing the window only hides it.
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

    // The document "Следить за документом" follows and where its state is kept.
    void setFollowedDocument(FollowedDocument *document, FollowSetting *setting);
    bool isFollowing() const;

public slots:
    void N1Click();
    void N2Click();
    void Timer1Timer();

    void setVisible(bool visible) override;

private:
    void FormCreate();
    void makeView();
    void follow(bool on);
    void render(const QString &html, const QUrl &baseUrl);
    void openPageInDesktopBrowser();

    QLabel *m_panels[2] = {nullptr, nullptr};
    QVBoxLayout *m_browserLayout = nullptr;
    std::unique_ptr<WebView> m_view;
    ViewFallback *m_fallback = nullptr;
    bool m_viewTried = false;
    QString m_pagePath; // the page last opened with N1
    DocumentFollower *m_follower = nullptr;
    FollowSetting *m_followSetting = nullptr;
};
