// Stands where the browser view was when the process drawing its page ended.
#pragma once
#include "platform/web_view.h"
#include <QWidget>

class QLabel;
class QPushButton;

class ViewCrashNotice : public QWidget {
    Q_OBJECT
public:
    explicit ViewCrashNotice(QWidget *parent);

    // Says how the page's process ended.
    void tell(RendererEnd how, int exitCode);
    static QString text(RendererEnd how, int exitCode);

    QLabel *message() const { return m_message; }
    QPushButton *reloadButton() const { return m_reload; }

signals:
    void reloadRequested();

private:
    QLabel *m_message = nullptr;
    QPushButton *m_reload = nullptr;
};
