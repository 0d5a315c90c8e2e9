/*
 * Stores a window's geometry as text in the user defaults and brings it back within a screen's
 * free area. setFrameAutosaveName reads the stored text, places the window and then attaches a
 * FrameSaver, which writes the geometry again at each move or resize. The stored rectangle is the
 * window's content without its decorations, so these are added only while the position is checked.
 */
#include "platform/appkit/WindowFrameAutosave.h"

#include "platform/appkit/WindowPlacement.h"
#include "platform/foundation/UserDefaults.h"

#include <QGuiApplication>
#include <QScreen>

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace platform {

namespace {

// Tested for width and height alike: 50 is accepted, 49 is refused.
constexpr int smallestSide = 50; // a saved frame smaller than this is damage

// "x y width height" of the window's frame.
QString frameString(const QRect& frame)
{
    return QStringLiteral("%1 %2 %3 %4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
}

// Accepts exactly four integers, so "10 20 300 200" gives a 300 by 200 rectangle at 10,20. Missing
// text, a word or a fifth number gives nothing, and the window then stays where it is.
std::optional<QRect> frameFromString(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 4)
        return std::nullopt;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (values[2] < smallestSide || values[3] < smallestSide)
        return std::nullopt;
    return QRect(values[0], values[1], values[2], values[3]);
}

// Belongs to the window as its child and dies with it. The object name is how setFrameAutosaveName
// finds it again.
class FrameSaver : public QObject {
public:
    FrameSaver(QWidget* window, const QString& name)
        : QObject(window)
        , _key(frameAutosaveKey(name))
    {
        setObjectName(QStringLiteral("FrameSaver"));
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
            // The filter is installed on the window alone, so the watched object is that widget.
            auto* window = static_cast<QWidget*>(watched);
            UserDefaults::standardUserDefaults().setObject(frameString(window->geometry()), _key);
        }
        // False lets the window handle the event as usual.
        return false;
    }

private:
    QString _key;
};

} // namespace

QString frameAutosaveKey(const QString& name)
{
    return QStringLiteral("NSWindow Frame ") + name;
}

// Needs no FrameSaver and attaches none.
void saveFrameUsingName(const QWidget* window, const QString& name)
{
    if (!name.isEmpty())
        UserDefaults::standardUserDefaults().setObject(
            frameString(window->geometry()), frameAutosaveKey(name));
}

bool setFrameAutosaveName(QWidget* window, const QString& name)
{
    // The old saver goes first, so that a window has one at most and the restore below is not
    // written under the former name. Deleting null, when there was none, does nothing.
    delete window->findChild<QObject*>(QStringLiteral("FrameSaver"), Qt::FindDirectChildrenOnly);
    if (name.isEmpty())
        return false;
    const std::optional<QRect> saved
        = frameFromString(UserDefaults::standardUserDefaults().stringForKey(frameAutosaveKey(name)));
    if (saved) {
        // A frame saved on another screen comes back with its title bar on this one.
        const QMargins margins = windowFrameMargins(window);
        // The centre decides the screen. If it lies on none, perhaps because a monitor is gone,
        // the window's present screen is used.
        const QScreen* screen = QGuiApplication::screenAt(saved->center());
        if (!screen)
            screen = window->screen();
        const QRect area = screen ? screen->availableGeometry() : QRect();
        // With margins of 4 left and 30 on top, content saved at 0,0 has its frame at -4,-30; the
        // frame moves to 0,0 and the content to 4,30.
        window->setGeometry(frameInsideArea(saved->marginsAdded(margins), area).marginsRemoved(margins));
    }
    // Created after the restore, so events sent during setGeometry are not saved.
    new FrameSaver(window, name);
    return saved.has_value();
}

} // namespace platform
