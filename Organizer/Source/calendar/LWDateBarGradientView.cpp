/*
 * Sets up a blue gradient bar in one pass over its direct children, so a button added or tagged
 * after awakeFromNib keeps its own title colour.
 */
#include "Organizer/Source/calendar/LWDateBarGradientView.h"

#include "frameworks/QKAppKit/QKCompImageButton.h"

LWDateBarGradientView::LWDateBarGradientView(QWidget* parent)
    : QKSimpleGradientView(parent)
{
}

void LWDateBarGradientView::awakeFromNib()
{
    setGradient({ { 0.0, QColor::fromRgbF(0.361f, 0.467f, 0.714f) },
        { 1.0, QColor::fromRgbF(0.165f, 0.306f, 0.541f) } });
    setGradientDrawingAngle(270);
    setTopLineColor(QColor::fromRgbF(0.49f, 0.565f, 0.784f));
    setBottomLineColor(QColor::fromRgbF(0.184f, 0.22f, 0.271f));
    // The first direct subview with the title tag; a button's tag is its "tag" property.
    for (QObject* child : children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->property("tag").toInt() != titleButtonTag
            || !widget->property("tag").isValid())
            continue;
        if (auto* button = dynamic_cast<QKCompImageButton*>(widget))
            button->setTitleColor(Qt::white);
        // The search ends at the first tagged widget even if it is no QKCompImageButton, in which
        // case no title changes colour.
        break;
    }
}
