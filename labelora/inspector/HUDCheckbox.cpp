/*
 * Draws the check box entirely from ready-made images in place of the native style, choosing the
 * image by check state and by whether the mouse holds the box down.
 */
#include "labelora/inspector/HUDCheckbox.h"

#include "labelora/inspector/HUDImages.h"
#include "labelora/inspector/HUDText.h"

#include <QPainter>

HUDCheckbox::HUDCheckbox(const QString& title, QWidget* parent)
    : QCheckBox(title, parent)
{
}

QImage HUDCheckbox::checkboxImageSelected(int state, bool hilited)
{
    // The name is put together from state and look: on and pressed gives "HUDCheckbox1H", mixed
    // and not pressed "HUDCheckboxMN".
    const QString look = hilited ? QStringLiteral("H") : QStringLiteral("N");
    switch (state) {
    case 0: return hudImage(QStringLiteral("HUDCheckbox0") + look);
    case 1: return hudImage(QStringLiteral("HUDCheckbox1") + look);
    case -1: return hudImage(QStringLiteral("HUDCheckboxM") + look);
    default: return {};
    }
}

void HUDCheckbox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int state = checkState() == Qt::PartiallyChecked ? -1 : checkState() == Qt::Checked ? 1 : 0;
    const QImage image = checkboxImageSelected(state, isDown());
    compositeHUDImage(painter, image, QPointF(2, height() - 2));
    // The title starts 20 points in, clear of the image, and is centred by font height: 14 in a
    // box of 20 starts at 3.
    if (!text().isEmpty())
        drawHUDTitle(painter, text(), font(), QPointF(20, (height() - fontMetrics().height()) / 2.0), width() - 20);
}
