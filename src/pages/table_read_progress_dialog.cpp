#include "pages/table_read_progress.h"
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>

namespace {
class TableReadProgressDialog : public TableReadProgress {
public:
    explicit TableReadProgressDialog(QWidget *parent) : m_parent(parent) {}

    void start() override
    {
        m_dialog.reset();
        m_canceled = false;
        m_clock.start();
    }

    bool advance(qint64 done, qint64 expected) override
    {
        if (!m_dialog) {
            if (m_clock.elapsed() < 500) return true;
            m_dialog = std::make_unique<QProgressDialog>(m_parent);
            m_dialog->setWindowTitle(QStringLiteral("Чтение таблицы"));
            m_dialog->setLabelText(QStringLiteral("Чтение таблицы..."));
            m_dialog->setCancelButtonText(QStringLiteral("Отмена"));
            m_dialog->setWindowModality(Qt::WindowModal);
            m_dialog->setMinimumDuration(0);
            m_dialog->setAutoClose(false);
            m_dialog->setAutoReset(false);
            QObject::connect(m_dialog.get(), &QProgressDialog::canceled, [this] { m_canceled = true; });
        }
        // The bar counts in thousands of records, so the range fits an int.
        if (expected > 0) {
            m_dialog->setMaximum(int(expected / 1000) + 1);
            m_dialog->setValue(int(qMin(done, expected) / 1000));
        } else {
            m_dialog->setMaximum(0);
            m_dialog->setValue(0);
        }
        return !m_canceled && !m_dialog->wasCanceled();
    }

    void finish() override { m_dialog.reset(); }

private:
    QWidget *m_parent;
    std::unique_ptr<QProgressDialog> m_dialog;
    QElapsedTimer m_clock;
    bool m_canceled = false;
};
} // namespace

std::unique_ptr<TableReadProgress> makeTableReadProgressDialog(QWidget *parent)
{
    return std::make_unique<TableReadProgressDialog>(parent);
}
