/*
 * Fetches a text listing of a program's user interface over a local socket and turns it into
 * entries that can be searched. The lookups are predicates handed to find(), which gives the first
 * match in listing order, or to findAll(), which keeps that order. A map is a snapshot, so a later
 * state of the program needs a new query().
 */
#include "testing/journey/WidgetMap.h"

#include <QLocalSocket>

namespace journey {
namespace {

// Doubled ampersands are parked as character 1 so that removing the single ones spares them:
// "&Save && Quit" becomes "Save & Quit".
QString withoutMnemonic(QString text)
{
    return text.replace(QLatin1String("&&"), QStringLiteral("\x01"))
        .remove(QLatin1Char('&'))
        .replace(QChar(1), QLatin1Char('&'));
}

} // namespace

std::optional<WidgetMap> WidgetMap::query(const QString& socketPath)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(2000))
        return std::nullopt;
    QByteArray listing;
    // Reading ends when the other side disconnects or sends nothing for three seconds. The read
    // after the loop collects what was still buffered at that point.
    while (socket.state() == QLocalSocket::ConnectedState && socket.waitForReadyRead(3000))
        listing += socket.readAll();
    listing += socket.readAll();
    if (listing.isEmpty())
        return std::nullopt;
    return parse(listing);
}

WidgetMap WidgetMap::parse(const QByteArray& listing)
{
    WidgetMap map;
    for (const QByteArray& line : listing.split('\n')) {
        const QStringList fields = QString::fromUtf8(line).split(QLatin1Char('\t'));
        // Skips lines without exactly ten tab-separated fields, including the empty piece after a
        // final newline. The last four are x, y, width and height; one that is not a number
        // becomes 0.
        if (fields.size() != 10)
            continue;
        map._entries.append({ fields[0], fields[1], fields[2], fields[3], fields[4], fields[5],
            QRect(fields[6].toInt(), fields[7].toInt(), fields[8].toInt(), fields[9].toInt()) });
    }
    return map;
}

std::optional<WidgetEntry> WidgetMap::find(const std::function<bool(const WidgetEntry&)>& matches) const
{
    for (const WidgetEntry& entry : _entries) {
        if (matches(entry))
            return entry;
    }
    return std::nullopt;
}

QList<WidgetEntry> WidgetMap::findAll(const std::function<bool(const WidgetEntry&)>& matches) const
{
    QList<WidgetEntry> found;
    for (const WidgetEntry& entry : _entries) {
        if (matches(entry))
            found.append(entry);
    }
    return found;
}

// Rows carry the object name of their view, so they are left out here; otherwise a row could be
// returned in place of the view.
std::optional<WidgetEntry> WidgetMap::byObjectName(const QString& name) const
{
    return find(
        [&](const WidgetEntry& e) { return e.objectName == name && !e.kind.endsWith(QLatin1String("row")); });
}

std::optional<WidgetEntry> WidgetMap::byText(const QString& text, const QString& kind) const
{
    // An empty kind accepts every kind. Entries whose rectangle has no area are passed over, so a
    // later one with the same text can still be found.
    return find([&](const WidgetEntry& e) {
        return (kind.isEmpty() || e.kind == kind) && !e.rect.isEmpty() && withoutMnemonic(e.text) == text;
    });
}

std::optional<WidgetEntry> WidgetMap::row(const QString& viewName, const QString& text) const
{
    return find([&](const WidgetEntry& e) {
        // The suffix test covers both "row" and "selected-row", so selection does not affect the
        // lookup. Unlike in byText(), the text must match exactly, ampersands included.
        return e.kind.endsWith(QLatin1String("row")) && e.objectName == viewName && e.text == text;
    });
}

QList<WidgetEntry> WidgetMap::rows(const QString& viewName) const
{
    return findAll([&](const WidgetEntry& e) {
        return e.kind.endsWith(QLatin1String("row")) && e.objectName == viewName;
    });
}

std::optional<WidgetEntry> WidgetMap::window(const QString& title) const
{
    return find([&](const WidgetEntry& e) { return e.kind == QLatin1String("window") && e.text == title; });
}

WidgetMap WidgetMap::in(const QString& windowTitle) const
{
    WidgetMap contents;
    bool inside = false;
    for (const WidgetEntry& e : _entries) {
        // Each window entry switches collecting on or off for the entries after it and is not
        // itself copied. Windows that share the title all contribute, and an unknown title gives
        // an empty map.
        if (e.kind == QLatin1String("window"))
            inside = e.text == windowTitle;
        else if (inside && e.kind != QLatin1String("focus"))
            contents._entries.append(e);
    }
    return contents;
}

QString WidgetMap::describe() const
{
    QStringList lines;
    for (const WidgetEntry& e : _entries)
        lines.append(QStringLiteral("%1 %2 '%3' '%4' tip='%5' [%6,%7 %8x%9]")
                         .arg(e.kind, e.className, e.objectName, e.text, e.toolTip)
                         .arg(e.rect.x())
                         .arg(e.rect.y())
                         .arg(e.rect.width())
                         .arg(e.rect.height()));
    return lines.join(QLatin1Char('\n'));
}

} // namespace journey
