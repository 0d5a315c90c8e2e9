/*
 * Holds the size and padding of a text region and tells the layout manager when either changes.
 * Lengths are cleaned by validLength before they are stored or compared.
 */
#include "platform/text/TextContainer.h"

#include "platform/text/LayoutManager.h"

#include <cmath>

namespace platform {

namespace {

constexpr double DefaultContainerLength = 10000000;

// Infinity becomes 0 as well and does not mean "no limit"; a large finite length such as
// DefaultContainerLength serves for that.
double validLength(double length)
{
    return std::isfinite(length) && length > 0 ? length : 0;
}

} // namespace

TextContainer::TextContainer()
    : TextContainer(QSizeF(DefaultContainerLength, DefaultContainerLength))
{
}

TextContainer::TextContainer(const QSizeF& size)
    : _size(validLength(size.width()), validLength(size.height()))
{
}

TextContainer::~TextContainer() = default;

void TextContainer::setContainerSize(const QSizeF& size)
{
    const QSizeF valid(validLength(size.width()), validLength(size.height()));
    // The cleaned size is compared, so setting a width of -4 where it is already 0 causes no
    // notification.
    if (valid == _size)
        return;
    _size = valid;
    geometryChanged();
}

void TextContainer::setLineFragmentPadding(double padding)
{
    const double valid = validLength(padding);
    if (valid == _padding)
        return;
    _padding = valid;
    geometryChanged();
}

void TextContainer::geometryChanged()
{
    // A container that belongs to no layout manager has nobody to tell; the new geometry is just
    // stored.
    if (_layoutManager)
        _layoutManager->textContainerChangedGeometry(this);
}

} // namespace platform
