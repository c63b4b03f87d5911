/*
 * Shows a centred message about how the page's process ended, with a reload button beneath it. The
 * widget reloads nothing itself: a click only emits reloadRequested, and its owner acts on it. The
 * message stays empty until tell is called, which takes its wording from the static text function.
 */
#include "web/view_crash_notice.h"
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ViewCrashNotice::ViewCrashNotice(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ViewCrashNotice"));
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("ViewCrashNoticeMessage"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    m_reload = new QPushButton(QStringLiteral("Перезагрузить"), this);
    m_reload->setObjectName(QStringLiteral("ViewCrashNoticeReload"));
    connect(m_reload, &QPushButton::clicked, this, &ViewCrashNotice::reloadRequested);

    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(m_message);
    layout->addWidget(m_reload, 0, Qt::AlignHCenter);
    layout->addStretch();
}

void ViewCrashNotice::tell(RendererEnd how, int exitCode)
{
    m_message->setText(text(how, exitCode));
}

QString ViewCrashNotice::text(RendererEnd how, int exitCode)
{
    // Handled first because its wording differs as a whole and leaves out the exit code.
    if (how == RendererEnd::Unresponsive)
        return QStringLiteral("Страница не показывается: она перестала отвечать (похоже, её сценарий выполняется "
                              "без конца), и процесс встроенного браузера, который её рисовал, остановлен.\n\n"
                              "Нажмите «Перезагрузить», чтобы показать её снова.");
    // Whatever is neither Crashed nor Killed gets the general error wording. Killed with code 9,
    // for example, reads "был остановлен (код 9)".
    const QString ended = how == RendererEnd::Crashed  ? QStringLiteral("аварийно завершился")
                          : how == RendererEnd::Killed ? QStringLiteral("был остановлен")
                                                       : QStringLiteral("завершился с ошибкой");
    return QStringLiteral("Страница не показывается: процесс встроенного браузера, который её рисовал, %1 "
                          "(код %2).\n\nНажмите «Перезагрузить», чтобы показать её снова.")
        .arg(ended)
        .arg(exitCode);
}
