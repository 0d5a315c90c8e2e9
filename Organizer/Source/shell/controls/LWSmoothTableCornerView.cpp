/*
 * Gives the corner view the same "TableMiddle" image as the header cell's normal state.
 */
#include "Organizer/Source/shell/controls/LWSmoothTableCornerView.h"

#include "platform/graphics/ImageResources.h"

LWSmoothTableCornerView::LWSmoothTableCornerView(QWidget* parent)
    : QKImageTableCornerView(parent)
{
    setImage(platform::imageNamed(QStringLiteral("TableMiddle")));
}
