/*
 * Shows progress for work that runs on the window's own thread. start only resets the state and
 * the clock; the dialog is built by the first advance that comes after the delay, so short work
 * shows nothing. From then on advance moves the bar, lets events through at intervals and reports
 * whether the user has cancelled, and finish destroys the dialog.
 */
#include "pages/table_read_progress.h"
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr qint64 millisecondsBeforeShowing = 500;
constexpr qint64 millisecondsBetweenEvents = 20;
constexpr int barSteps = 1000;

class TableReadProgressDialog : public TableReadProgress {
public:
    explicit TableReadProgressDialog(QWidget *parent) : m_parent(parent) {}

    void start(Stage stage) override
    {
        m_dialog.reset();
        m_sinceEvents.invalidate();
        m_stage = stage;
        m_canceled = false;
        m_clock.start();
    }

    bool advance(qint64 done, qint64 expected) override
    {
        if (!m_dialog) {
            if (m_clock.elapsed() < millisecondsBeforeShowing) return true;
            build();
        }
        if (expected > 0) {
            m_bar->setRange(0, barSteps);
            // Done is clamped first, so a total that was estimated too low just fills the bar.
            // With 1000 of 4000 done the value is 1000 * 1000 / 4000 = 250 of 1000 steps.
            m_bar->setValue(int(qBound<qint64>(0, done, expected) * barSteps / expected));
        } else {
            m_bar->setRange(0, 0); // moves to and fro: work goes on, its end unknown
        }
        // Rejecting hides the dialog, so without the cancel check a later advance would bring it
        // back.
        if (!m_dialog->isVisible() && !m_canceled) m_dialog->show();
        // The timer is invalid after start, so the first advance with a dialog handles events at
        // once and gets it painted.
        if (!m_sinceEvents.isValid() || m_sinceEvents.elapsed() >= millisecondsBetweenEvents) {
            QCoreApplication::processEvents();
            m_sinceEvents.start();
        }
        return !m_canceled;
    }

    void finish() override { m_dialog.reset(); }

private:
    void build()
    {
        const bool reading = m_stage == Stage::Reading;
        m_dialog = std::make_unique<QDialog>(m_parent);
        m_dialog->setObjectName(QStringLiteral("TableReadProgress"));
        m_dialog->setWindowTitle(reading ? QStringLiteral("Чтение таблицы") : QStringLiteral("Запись страницы"));
        // Blocks input to the parent window while events are let through, so its buttons cannot
        // start a second run inside the first.
        m_dialog->setWindowModality(Qt::WindowModal);
        auto *label = new QLabel(reading ? QStringLiteral("Чтение таблицы...") : QStringLiteral("Запись страницы..."));
        // The layout gives the bar to the dialog, which deletes it; m_bar is valid only while
        // m_dialog is set.
        m_bar = new QProgressBar;
        m_bar->setTextVisible(false);
        auto *cancel = new QPushButton(QStringLiteral("Отмена"));
        auto *layout = new QVBoxLayout(m_dialog.get());
        layout->addWidget(label);
        layout->addWidget(m_bar);
        layout->addWidget(cancel, 0, Qt::AlignHCenter);
        m_dialog->setMinimumWidth(300);
        // "Отмена", Esc and the window's close button all stop the work.
        QObject::connect(cancel, &QPushButton::clicked, m_dialog.get(), &QDialog::reject);
        QObject::connect(m_dialog.get(), &QDialog::rejected, [this] { m_canceled = true; });
    }

    QWidget *m_parent;
    std::unique_ptr<QDialog> m_dialog;
    QProgressBar *m_bar = nullptr;
    Stage m_stage = Stage::Reading;
    QElapsedTimer m_clock;
    QElapsedTimer m_sinceEvents;
    bool m_canceled = false;
};
} // namespace

std::unique_ptr<TableReadProgress> makeTableReadProgressDialog(QWidget *parent)
{
    return std::make_unique<TableReadProgressDialog>(parent);
}
