/*
 * Moves values between the settings file, the window's controls and the clock. readSettings offers
 * what the controls show as defaults, applies what the file gives and remembers it; writeSettings
 * collects the looks from the controls again, so changes made in between are stored. The
 * remembered values are the base of each collection. The launch count that was read feeds the
 * status bar and the count boxes, and goes back to the file one higher.
 */
#include "shell/settings_and_clock.h"
#include "editor/memo.h"
#include "base/clock.h"
#include "platform/message_boxes.h"
#include "platform/seams.h"
#include "settings/colour_value.h"
#include "settings/settings_location.h"
#include "shell/status_bar.h"
#include "shell/status_texts.h"
#include "shell/toolbar_panel.h"
#include <QLabel>

namespace {

QColor paletteColour(const QWidget &widget, QPalette::ColorRole role)
{
    return widget.palette().color(role);
}

void setPaletteColour(QWidget &widget, QPalette::ColorRole role, const QColor &colour)
{
    // The widget's palette can be read but not changed in place, so a copy is altered and set
    // back; the other roles keep their colours.
    QPalette pal = widget.palette();
    pal.setColor(role, colour);
    widget.setPalette(pal);
}

int pointSizeOf(const QFont &font, int fallback)
{
    // A font sized in pixels answers -1 to both questions, so it ends at the fallback; callers
    // never get zero or less unless their fallback is.
    if (font.pointSize() > 0)
        return font.pointSize();
    const int rounded = qRound(font.pointSizeF());
    return rounded > 0 ? rounded : fallback;
}

} // namespace

SettingsAndClock::SettingsAndClock(const SettingsControls &controls)
    : QObject(controls.window), m_controls(controls)
{
}

SettingsValues SettingsAndClock::currentLooks(const SettingsValues &base) const
{
    const Memo &memo = m_controls.memo;
    const QLabel &banner = m_controls.banner;
    // Starting from base keeps the fields no control shows, such as fontCharset. Each colour is
    // passed with its remembered value, so that an untouched 0x80000008 can go back as that
    // number.
    SettingsValues v = base;
    v.fontColor = ColourValue::valueToStore(memo.fontColour(), m_remembered.fontColor);
    v.fontName = memo.editorFont().family();
    v.memoColor = ColourValue::valueToStore(memo.backgroundColour(), m_remembered.memoColor);
    v.fontSize = pointSizeOf(memo.editorFont(), m_remembered.fontSize);
    v.color1 = ColourValue::valueToStore(m_controls.toolbar.colour(), m_remembered.color1);
    v.color2 = ColourValue::valueToStore(paletteColour(banner, QPalette::Window), m_remembered.color2);
    v.panelFont = ColourValue::valueToStore(paletteColour(banner, QPalette::WindowText), m_remembered.panelFont);
    return v;
}

void SettingsAndClock::applyLooks(const SettingsValues &v)
{
    Memo &memo = m_controls.memo;
    memo.setFontColour(ColourValue::toColour(v.fontColor));
    // Only name and size come back; the style (bold, italic) is not kept.
    QFont font = memo.editorFont();
    font.setFamily(v.fontName);
    font.setPointSize(v.fontSize);
    memo.setEditorFont(font);
    memo.setBackgroundColour(ColourValue::toColour(v.memoColor));
    m_controls.toolbar.setColour(ColourValue::toColour(v.color1));
    setPaletteColour(m_controls.banner, QPalette::Window, ColourValue::toColour(v.color2));
    setPaletteColour(m_controls.banner, QPalette::WindowText, ColourValue::toColour(v.panelFont));
}

void SettingsAndClock::readSettings()
{
    // When reading throws, the count, the looks and the remembered values all stay as they were,
    // since they are assigned after read has returned.
    try {
        // Each key's default is what its control shows now.
        const SettingsValues current = currentLooks(m_remembered);
        const SettingsValues v = SettingsStore::read(SettingsLocation::settingsPath(), current, seams().clock->now());
        m_launchCount = v.countStart;
        m_controls.lowerBar.setPanelText(2, SettingsStore::lastRunText(v.lastDate, v.lastTime));
        applyLooks(v);
        // Set after the looks are applied, so that the next currentLooks compares the controls
        // with the values they were given.
        m_remembered = v;
    } catch (const std::exception &) {
        // Failure, and std::bad_alloc from a file too large to hold.
        typedBox(BoxKind::Error, QStringLiteral("Ошибка настройки конфигурации!"), BoxYes, m_controls.window);
    }
}

// m_launchCount itself is not raised, so writing twice in one run stores the same count. Adding in
// unsigned arithmetic avoids signed overflow: 2147483647 is stored as -2147483648.
void SettingsAndClock::writeSettings()
{
    SettingsValues v = currentLooks(m_remembered);
    // The count wraps as a 32-bit integer would.
    v.countStart = static_cast<qint32>(static_cast<quint32>(m_launchCount) + 1u);
    v.lastDate = seams().clock->now().date();
    v.lastTime = seams().clock->now().time();
    SettingsStore::write(SettingsLocation::settingsPath(), v);
}

void SettingsAndClock::sizeStatusPanels()
{
    // Includes the window's frame, so it is wider than width() wherever the frame has side
    // borders.
    const int width = m_controls.window->frameGeometry().width();
    m_controls.lowerBar.setPanelWidths(StatusTexts::lowerBarWidths(width));
    m_controls.editorBar.setPanelWidths(StatusTexts::upperBarWidths(width));
}

void SettingsAndClock::tick()
{
    const StatusTexts::Tick tick =
        StatusTexts::tick(m_random, [] { return seams().clock->now(); }, m_launchCount);
    QLabel &banner = m_controls.banner;
    // This is the same palette role that currentLooks reads for panelFont, so a tick also changes
    // what a later write collects.
    setPaletteColour(banner, QPalette::WindowText, ColourValue::toColour(tick.bannerColour));
    QFont bannerFont = banner.font();
    // A size of zero or less from the tick means the window's own font size, or 8 when that font
    // is sized in pixels.
    bannerFont.setPointSize(tick.bannerSize > 0 ? tick.bannerSize : pointSizeOf(m_controls.window->font(), 8));
    banner.setFont(bannerFont);
    m_controls.lowerBar.setPanelText(0, tick.time);
    m_controls.lowerBar.setPanelText(1, tick.date);
    m_controls.lowerBar.setPanelText(3, tick.launches);
    const Memo &memo = m_controls.memo;
    // Without the modified mark these three panels keep their last texts, so a font change shows
    // here once the document counts as modified.
    if (memo.document().modifiedMark()) {
        m_controls.editorBar.setPanelText(0, StatusTexts::fontText(memo.editorFont().family()));
        m_controls.editorBar.setPanelText(1, StatusTexts::sizeText(memo.editorFont().pointSize()));
        m_controls.editorBar.setPanelText(2, StatusTexts::characterCountText(memo.characterCount()));
    }
}

void SettingsAndClock::showLaunchCount()
{
    typedBox(BoxKind::Information, StatusTexts::launchCountBoxText(m_launchCount), BoxOk, m_controls.window);
}

void SettingsAndClock::showLaunchCountMessage()
{
    plainBox(m_controls.window, StatusTexts::launchCountBoxCaption(), StatusTexts::launchCountBoxText(m_launchCount));
}

void SettingsAndClock::showLineCount()
{
    plainBox(m_controls.window, StatusTexts::lineCountBoxCaption(),
             StatusTexts::lineCountBoxText(m_controls.memo.lineCountForBox()));
}
