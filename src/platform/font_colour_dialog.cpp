/*
 * Joins Qt's font dialog, embedded as a plain widget, with a colour button and a shared row of OK
 * and Cancel. The font lives in the embedded part and the colour in m_colour, and choice puts the
 * two together.
 */
#include "platform/font_colour_dialog.h"
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FontColourDialog::FontColourDialog(const FontChoice &initial, QWidget *parent)
    : QDialog(parent), m_colour(initial.colour)
{
    setWindowTitle(QStringLiteral("Шрифт"));
    m_fonts = new QFontDialog(initial.font, this);
    // Takes away the window flag a dialog has by default, so that it sits inside this one. The
    // native dialog is turned off below because it cannot be embedded.
    m_fonts->setWindowFlags(Qt::Widget);
    m_fonts->setOption(QFontDialog::NoButtons, true);
    m_fonts->setOption(QFontDialog::DontUseNativeDialog, true);
    // The font part is a dialog of its own: Esc (or Enter) there would close
    // only that part and leave an empty window. It ends the whole dialog.
    connect(m_fonts, &QDialog::finished, this, &QDialog::done);

    auto *colourRow = new QHBoxLayout;
    colourRow->addWidget(new QLabel(QStringLiteral("Цвет:"), this));
    m_colourButton = new QPushButton(this);
    m_colourButton->setMinimumWidth(80);
    connect(m_colourButton, &QPushButton::clicked, this, [this] {
        const QColor chosen = QColorDialog::getColor(m_colour, this);
        // getColor returns an invalid colour on cancel; the old one then stays.
        if (chosen.isValid()) {
            m_colour = chosen;
            showColour();
        }
    });
    colourRow->addWidget(m_colourButton);
    colourRow->addStretch(1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_fonts);
    layout->addLayout(colourRow);
    layout->addWidget(buttons);
    showColour();
}

void FontColourDialog::showColour()
{
    QPixmap swatch(40, 14);
    swatch.fill(m_colour);
    m_colourButton->setIcon(QIcon(swatch));
    m_colourButton->setIconSize(swatch.size());
    m_colourButton->setText(m_colour.name(QColor::HexRgb).toUpper());
}

// Reads the current state whether or not the dialog was accepted, so the caller has to look at the
// dialog's result first.
FontChoice FontColourDialog::choice() const
{
    return FontChoice{m_fonts->currentFont(), m_colour};
}
