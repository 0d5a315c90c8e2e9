// What the program under test shows, as its widget probe lists it: windows,
// widgets, menu actions and item-view rows with their screen rectangles.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>

namespace journey {

struct WidgetEntry {
    QString kind; // window, widget, action, disabled-action, row, selected-row
    QString className;
    QString objectName; // for rows: the view's object name
    QString accessibleName;
    QString toolTip; // for actions: the shortcut
    QString text;
    QRect rect;

    QPoint center() const { return rect.center(); }
};

class WidgetMap {
public:
    // Asks the probe listening at the socket; empty when it does not answer.
    static std::optional<WidgetMap> query(const QString& socketPath);
    static WidgetMap parse(const QByteArray& listing);

    const QList<WidgetEntry>& entries() const { return _entries; }
    std::optional<WidgetEntry> find(const std::function<bool(const WidgetEntry&)>& matches) const;
    QList<WidgetEntry> findAll(const std::function<bool(const WidgetEntry&)>& matches) const;

    std::optional<WidgetEntry> byObjectName(const QString& name) const;
    // A widget, window or action whose text is the text (mnemonic marks ignored).
    std::optional<WidgetEntry> byText(const QString& text, const QString& kind = {}) const;
    // A row of the item view with that object name.
    std::optional<WidgetEntry> row(const QString& viewName, const QString& text) const;
    QList<WidgetEntry> rows(const QString& viewName) const;
    // The window with that title.
    std::optional<WidgetEntry> window(const QString& title) const;
    // What the window with that title holds (its entries follow it in the listing).
    WidgetMap in(const QString& windowTitle) const;

    QString describe() const;

private:
    QList<WidgetEntry> _entries;
};

} // namespace journey
