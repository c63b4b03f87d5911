// The table page window TForm6: turns a database table into an HTML page.
#pragma once
#include "pages/table_page.h"
#include "pages/table_read_progress.h"
#include "tables/table_source.h"
#include "platform/file_dialog.h"
#include <QWidget>

class QPushButton;
class TLabeledEdit;

// "Генерация веб-страниц на основе баз данных": turns a database table into a page.
class TForm6 : public QWidget {
    Q_OBJECT
public:
    explicit TForm6(QWidget *parent = nullptr);

    TablePageFields fields() const;
    // Replaces the progress dialog shown while a long table is read or its page written.
    void setReadProgress(std::unique_ptr<TableReadProgress> progress) { m_progress = std::move(progress); }
    // The most bytes of page the window holds; 0, the default, takes the
    // machine's limit at each generate (PageMemoryLimit).
    void setPageLimit(qint64 bytes) { m_pageLimit = bytes; }
    QList<TLabeledEdit *> allFields() const; // LE1 to LE15

    TLabeledEdit *LE1;
    TLabeledEdit *LE2;
    TLabeledEdit *LE3;
    TLabeledEdit *LE4;
    TLabeledEdit *LE5;
    TLabeledEdit *LE6;
    TLabeledEdit *LE7;
    TLabeledEdit *LE8;
    TLabeledEdit *LE9;
    TLabeledEdit *LE10;
    TLabeledEdit *LE11;
    TLabeledEdit *LE12;
    TLabeledEdit *LE13;
    TLabeledEdit *LE14;
    TLabeledEdit *LE15;
    QPushButton *Button1;
    QPushButton *Button2;
    QPushButton *Button3;
    QPushButton *BitBtn1;
    FileDialog OpenDialog1;
    FileDialog SaveDialog1;
    TableSource Table1;

public slots:
    // Button1Click throws Failure; the buttons run their handlers through the default error display.
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void BitBtn1Click();

private:
    // The page of the open table as bytes; empty when the user stopped the read.
    // Throws Failure when the page would pass the limit.
    std::optional<QByteArray> pageBytes();
    // Throws Failure when the page would go over the table or one of its files.
    void refuseOverwritingTheTable(const QString &pagePath) const;
    // Writes the page in pieces, each asking the progress; a stop keeps the old file.
    void writePage(const QString &path, QByteArrayView page);

    std::unique_ptr<TableReadProgress> m_progress;
    qint64 m_pageLimit = 0;
};
