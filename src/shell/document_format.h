#pragma once
#include "text/line_ends.h"
#include "text/text_codec.h"
#include <QMap>
#include <QObject>

class EncodingReopen;
class Memo;
class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QWidget;

// The document's encoding and line ends: the submenus "Кодировка" (save in an
// encoding from now on, or reopen the file in one) and "Концы строк" of
// "Сервис", and a label at the right end of the menu bar that always shows
// both, e.g. "windows-1251 · CR LF".
class DocumentFormat : public QObject {
    Q_OBJECT
public:
    DocumentFormat(QWidget *owner, Memo &memo, QMenu &menu, QMenuBar &menuBar, EncodingReopen &reopen);

    QAction *lineEndsItem(LineEnds ends) const { return ends == LineEnds::Lf ? m_lf : m_crLf; }

private:
    void buildEncodingMenu(QMenu &menu);
    void buildLineEndsMenu(QMenu &menu);
    void saveIn(TextEncoding encoding);
    void useLineEnds(LineEnds ends);
    void refresh();

    Memo &m_memo;
    EncodingReopen &m_reopen;
    QMap<TextEncoding, QAction *> m_saveIn;
    QMap<TextEncoding, QAction *> m_reopenIn;
    QAction *m_crLf = nullptr;
    QAction *m_lf = nullptr;
    QLabel *m_label = nullptr;
};
