// Settings file, status bars and clock of the main window.
#include "editor/memo.h"
#include "platform/clock.h"
#include "platform/message_boxes.h"
#include "platform/seams.h"
#include "shell/banner_random.h"
#include "shell/colour_value.h"
#include "shell/settings_location.h"
#include "shell/settings_store.h"
#include "shell/status_bar.h"
#include "shell/status_texts.h"
#include "shell/main_window.h"
#include "shell/toolbar_panel.h"
#include <QLabel>
#include <QTimer>

// State that outlives a single call: the ticks all draw from one random source, and the remembered
// values link readSettings() with writeSettings().
struct StatusPart {
    BannerRandom random;
    // The colour values last read or applied; a control still showing one of
    // them writes it back unchanged (system colours keep their number).
    SettingsValues remembered;
};

namespace {

QColor paletteColour(const QWidget *widget, QPalette::ColorRole role)
{
    return widget->palette().color(role);
}

// Changes one role in a copy of the palette and sets the copy, so the other roles keep their
// colours.
void setPaletteColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    QPalette pal = widget->palette();
    pal.setColor(role, colour);
    widget->setPalette(pal);
}

// A font set in pixels reports -1 for both point sizes, so the caller's fallback is returned for
// it.
int pointSizeOf(const QFont &font, int fallback)
{
    if (font.pointSize() > 0)
        return font.pointSize();
    const int rounded = qRound(font.pointSizeF());
    return rounded > 0 ? rounded : fallback;
}

} // namespace

// Must run before readSettings(), writeSettings() or Timer1Timer(), since all three work through
// m_statusPart.
void TForm1::setUpStatusPart() { m_statusPart = new StatusPart; }
// The pointer is cleared after the delete, so a second call deletes null, which does nothing.
void TForm1::tearDownStatusPart() { delete m_statusPart; m_statusPart = nullptr; }

// Collects what the controls show as defaults, reads the file over them and applies the result to
// the same controls. An exception on the way ends in the error box; controls set before it keep
// their new values.
void TForm1::readSettings()
{
    SettingsValues &remembered = m_statusPart->remembered;
    try {
        // Each key's default is what its control shows now.
        SettingsValues current = remembered;
        current.fontColor = ColourValue::valueToStore(Memo1->fontColour(), remembered.fontColor);
        current.fontName = Memo1->editorFont().family();
        current.memoColor = ColourValue::valueToStore(Memo1->backgroundColour(), remembered.memoColor);
        current.fontSize = pointSizeOf(Memo1->editorFont(), remembered.fontSize);
        current.color1 = ColourValue::valueToStore(Panel1->colour(), remembered.color1);
        current.color2 = ColourValue::valueToStore(paletteColour(Panel2, QPalette::Window), remembered.color2);
        current.panelFont = ColourValue::valueToStore(paletteColour(Panel2, QPalette::WindowText), remembered.panelFont);

        const SettingsValues v = SettingsStore::read(SettingsLocation::settingsPath(), current, seams().clock->now());
        launchCount = v.countStart;
        // Timer1Timer() writes panels 0, 1 and 3, so this text stands through the ticks.
        StatusBar1->setPanelText(2, SettingsStore::lastRunText(v.lastDate, v.lastTime));

        Memo1->setFontColour(ColourValue::toColour(v.fontColor));
        // Only name and size come back; the style (bold, italic) is not kept.
        QFont font = Memo1->editorFont();
        font.setFamily(v.fontName);
        font.setPointSize(v.fontSize);
        Memo1->setEditorFont(font);
        Memo1->setBackgroundColour(ColourValue::toColour(v.memoColor));
        Panel1->setColour(ColourValue::toColour(v.color1));
        setPaletteColour(Panel2, QPalette::Window, ColourValue::toColour(v.color2));
        setPaletteColour(Panel2, QPalette::WindowText, ColourValue::toColour(v.panelFont));
        // Comes last: if something above throws, writeSettings() still compares with the values
        // remembered before this read.
        remembered = v;
    } catch (...) {
        typedBox(BoxKind::Error, QStringLiteral("Ошибка настройки конфигурации!"), BoxYes, this);
    }
}

// Stores what the controls show now. It starts from the remembered values, so a field not set
// below goes back as it was. launchCount itself is not raised: read as 7, it is written as 8, and
// a second call writes 8 again. Exceptions are not caught here and reach the caller.
void TForm1::writeSettings()
{
    const SettingsValues &remembered = m_statusPart->remembered;
    SettingsValues v = remembered;
    // The count wraps as a 32-bit integer would.
    v.countStart = static_cast<qint32>(static_cast<quint32>(launchCount) + 1u);
    v.lastDate = seams().clock->now().date();
    v.lastTime = seams().clock->now().time();
    v.fontColor = ColourValue::valueToStore(Memo1->fontColour(), remembered.fontColor);
    v.fontName = Memo1->editorFont().family();
    v.memoColor = ColourValue::valueToStore(Memo1->backgroundColour(), remembered.memoColor);
    // With a font that has no size in points, the remembered size is written again.
    v.fontSize = pointSizeOf(Memo1->editorFont(), remembered.fontSize);
    v.color1 = ColourValue::valueToStore(Panel1->colour(), remembered.color1);
    v.color2 = ColourValue::valueToStore(paletteColour(Panel2, QPalette::Window), remembered.color2);
    v.panelFont = ColourValue::valueToStore(paletteColour(Panel2, QPalette::WindowText), remembered.panelFont);
    SettingsStore::write(SettingsLocation::settingsPath(), v);
}

// Works from the outer width, window frame included, so the computed widths need not add up to the
// bar's own width; the last panel of each bar takes up the difference.
void TForm1::sizeStatusPanels()
{
    const int width = frameGeometry().width();
    StatusBar1->setPanelWidths(StatusTexts::lowerBarWidths(width));
    StatusBar2->setPanelWidths(StatusTexts::upperBarWidths(width));
}

// Gives the text of Panel2 a newly drawn colour and size, then refreshes the texts of both bars.
// The panel numbers must match the order of the widths from StatusTexts.
void TForm1::Timer1Timer()
{
    const StatusTexts::Tick tick =
        StatusTexts::tick(m_statusPart->random, [] { return seams().clock->now(); }, launchCount);
    setPaletteColour(Panel2, QPalette::WindowText, ColourValue::toColour(tick.bannerColour));
    QFont bannerFont = Panel2->font();
    // A drawn size of 0 cannot be set as a point size, so the form's own size is used, or 8 if the
    // form's font has none in points.
    bannerFont.setPointSize(tick.bannerSize > 0 ? tick.bannerSize : pointSizeOf(font(), 8));
    Panel2->setFont(bannerFont);
    StatusBar1->setPanelText(0, tick.time);
    StatusBar1->setPanelText(1, tick.date);
    StatusBar1->setPanelText(3, tick.launches);
    // While the mark is off, the second bar keeps the texts of an earlier tick, and the memo is
    // not asked for its font or character count.
    if (Memo1->modifiedMark()) {
        StatusBar2->setPanelText(0, StatusTexts::fontText(Memo1->editorFont().family()));
        StatusBar2->setPanelText(1, StatusTexts::sizeText(Memo1->editorFont().pointSize()));
        StatusBar2->setPanelText(2, StatusTexts::characterCountText(Memo1->characterCount()));
    }
}

// Shows the count as readSettings() set it; the raised count that writeSettings() stores shows up
// only after another read.
void TForm1::SpeedButton24Click()
{
    typedBox(BoxKind::Information, StatusTexts::launchCountBoxText(launchCount), BoxOk, this);
}

void TForm1::N32Click()
{
    plainBox(this, StatusTexts::launchCountBoxCaption(), StatusTexts::launchCountBoxText(launchCount));
}

void TForm1::SpeedButton25Click()
{
    plainBox(this, StatusTexts::lineCountBoxCaption(), StatusTexts::lineCountBoxText(Memo1->lineCountForBox()));
}
