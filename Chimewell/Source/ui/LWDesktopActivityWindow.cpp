// The agenda's desktop window.
#include "Chimewell/Source/ui/LWDesktopActivityWindow.h"

#include "Chimewell/Source/ui/LWDesktopActivityContentView.h"
#include "platform/appkit/DesktopWindowHints.h"

// Sets up a desktop window and keeps its single content view stretched over the whole area
// whenever the size changes.
LWDesktopActivityWindow::LWDesktopActivityWindow(QWidget* parent)
    : QWidget(parent)
    , _contentView(new LWDesktopActivityContentView(this))
{
    platform::makeDesktopWindow(this);
}

void LWDesktopActivityWindow::resizeEvent(QResizeEvent*)
{
    _contentView->setGeometry(rect());
}
