#pragma once
#include <QObject>

class GoToLineDialog;
class Memo;
class QAction;
class QMenu;
class QWidget;

// The view's comforts: "Перейти к строке" in "Правка"; "Перенос строк",
// "Свёртывание элементов" and the zoom in "Сервис". Wrapping, folding and the
// zoom are kept in the settings file's section [VIEW] as soon as they change.
class ViewComforts : public QObject {
    Q_OBJECT
public:
    static constexpr char16_t Section[] = u"VIEW";
    static constexpr char16_t WrapKey[] = u"WordWrap";
    static constexpr char16_t FoldingKey[] = u"Folding";
    static constexpr char16_t ZoomKey[] = u"Zoom";
    // The zoom steps the editing component allows, in points added to the font.
    static constexpr int MinZoom = -10;
    static constexpr int MaxZoom = 20;

    ViewComforts(QWidget *owner, Memo &memo, QMenu &editMenu, QMenu &serviceMenu);

    // Takes the kept choice; a settings file that cannot be read leaves the
    // view as it is (the settings read at start-up reports it).
    void readSettings();

    // Made on first use: its buttons' icons would load image plugins at start-up.
    void askLine();

private:
    void keep(const char16_t *key, int value);

    Memo &m_memo;
    QWidget *m_owner;
    GoToLineDialog *m_dialog = nullptr;
    QAction *m_wrap;
    QAction *m_folding;
    bool m_reading = false;
};
