/*
 * Serves a tab-separated text snapshot of the program's visible widgets on a local socket. A new
 * connection makes listing() walk the top-level windows; addWidgetTree writes a widget's own line,
 * then its actions, rows and tabs, then its child widgets, and the focused widget comes last. The
 * helpers append to one byte array through addLine, which keeps the columns in order and one entry
 * to a line. Rectangles pass through globalRect, so a reader can click them without knowing how
 * the widgets nest. Nothing is cached: a later state needs a new connection.
 */
#include "platform/appkit/WidgetProbe.h"

#include "platform/appkit/ProbedRows.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTreeView>
#include <QWidget>

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace platform {
namespace {

// Tabs and line breaks would split a line of the listing.
QString clean(QString text)
{
    return text.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// The widget's own class, which Qt's meta-object does not know for classes without Q_OBJECT.
QString className(const QWidget* widget)
{
    // typeid of a dereferenced polymorphic object gives its dynamic type, so a subclass is named
    // and not QWidget. The widget must not be null.
    const char* mangled = typeid(*widget).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // The name is copied into the QString before the buffer is freed. When demangling fails, the
    // mangled name stands in, so the column is not left empty.
    const QString name = QString::fromLatin1(status == 0 && demangled ? demangled : mangled);
    // __cxa_demangle allocates with malloc, so the buffer goes back with free, which accepts null
    // after a failure.
    std::free(demangled);
    return name;
}

// The text a user would read on the widget. The first class that matches decides, even for a
// top-level widget; the window title is used just for windows of none of these classes.
QString widgetText(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->currentText();
    // Other child widgets have no text here, which leaves an empty column in their line.
    if (!widget->isWindow())
        return {};
    // The title as the window shows it: the placeholder becomes the edited mark.
    QString title = widget->windowTitle();
    return title.replace(QStringLiteral("[*]"), widget->isWindowModified() ? QStringLiteral("*") : QString());
}

// kind, class, object name, accessible name, tool tip, text, x, y, width, height
void addLine(QByteArray& out, const char* kind, const QString& className, const QString& name,
    const QString& accessibleName, const QString& toolTip, const QString& text, const QRect& rect)
{
    // The order of this list is the format the reader parses, so a new column belongs at the end.
    // Empty strings stay in as empty columns and keep the later ones at their places.
    const QStringList fields { QString::fromLatin1(kind), className, name, accessibleName, toolTip, text,
        QString::number(rect.x()), QString::number(rect.y()), QString::number(rect.width()),
        QString::number(rect.height()) };
    QStringList cleaned;
    // Each field is cleaned before the join; cleaning the joined line would also remove the
    // separating tabs.
    for (const QString& field : fields)
        cleaned.append(clean(field));
    out += cleaned.join(QLatin1Char('\t')).toUtf8() + '\n';
}

// Only the corner is mapped, since moving to global coordinates leaves the size as it is. A local
// rectangle at 5,5 in a widget at 100,200 comes out at 105,205.
QRect globalRect(const QWidget* widget, const QRect& local)
{
    return QRect(widget->mapToGlobal(local.topLeft()), local.size());
}

// Lists the entries of a menu bar or menu, which are painted by their owner and are no widgets of
// their own. Other widgets are left alone, though they may hold actions too, because they have no
// actionGeometry to ask. The shortcut goes into the tool tip column.
void addActions(QByteArray& out, const QWidget* owner)
{
    const auto* bar = qobject_cast<const QMenuBar*>(owner);
    const auto* menu = qobject_cast<const QMenu*>(owner);
    if (!bar && !menu)
        return;
    for (QAction* action : owner->actions()) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        const QRect rect = bar ? bar->actionGeometry(action) : menu->actionGeometry(action);
        addLine(out, action->isEnabled() ? "action" : "disabled-action", QStringLiteral("QAction"),
            action->objectName(), QString(), action->shortcut().toString(), action->text(),
            globalRect(owner, rect));
    }
}

// The rows under the parent, and under each expanded row of a tree.
void addRows(QByteArray& out, const QAbstractItemView* view, const QModelIndex& parent)
{
    const QAbstractItemModel* model = view->model();
    const auto* tree = qobject_cast<const QTreeView*>(view);
    const QRect visible = view->viewport()->rect();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        // Column 0 stands for the row: its rectangle is the one listed and its data is the text.
        const QRect rect = view->visualRect(index);
        // Rows scrolled out of the viewport are not listed, as a click at their place would miss
        // them.
        if (rect.isValid() && rect.intersects(visible)) {
            const bool selected = view->selectionModel() && view->selectionModel()->isSelected(index);
            // A row of several columns says every cell, " | " between them, where a tip stands.
            QStringList cells;
            // Trees skip this loop, so their tip column stays empty. In a table, a row with the
            // cells "Card" and "3" gets the text "Card" and the tip "Card | 3"; a single column
            // adds no tip.
            for (int column = 0; !tree && column < model->columnCount(parent); ++column)
                cells.append(model->index(row, column, parent).data().toString());
            addLine(out, selected ? "selected-row" : "row", QString(), view->objectName(), QString(),
                cells.size() > 1 ? cells.join(QStringLiteral(" | ")) : QString(), index.data().toString(),
                globalRect(view->viewport(), rect));
        }
        // Outside the visibility check on purpose: an expanded parent may be scrolled off the top
        // while its children are still in view.
        if (tree && tree->isExpanded(index))
            addRows(out, view, index);
    }
}

// The tabs of a tab bar, as rows of the view that owns the bar when the bar has no name.
void addTabs(QByteArray& out, const QTabBar* bar)
{
    QString owner = bar->objectName();
    if (owner.isEmpty() && bar->parentWidget())
        owner = bar->parentWidget()->objectName();
    for (int index = 0; index < bar->count(); ++index) {
        addLine(out, index == bar->currentIndex() ? "selected-row" : "row", QStringLiteral("QTabBar"), owner,
            QString(), bar->tabToolTip(index), bar->tabText(index), globalRect(bar, bar->tabRect(index)));
    }
}

void addWidgetTree(QByteArray& out, const QWidget* widget)
{
    // A hidden widget ends the walk here, and its children are not visible either.
    if (!widget->isVisible())
        return;
    addLine(out, widget->isWindow() ? "window" : "widget", className(widget), widget->objectName(),
        widget->accessibleName(), widget->toolTip(), widgetText(widget), globalRect(widget, widget->rect()));
    addActions(out, widget);
    // rootIndex is where the view starts showing its model, which need not be the model's top. A
    // view without a model has no rows to ask for.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(widget); view && view->model())
        addRows(out, view, view->rootIndex());
    if (const auto* bar = qobject_cast<const QTabBar*>(widget))
        addTabs(out, bar);
    // Widgets that paint their rows themselves report them through ProbedRows, with rectangles in
    // the widget's own coordinates.
    if (const auto* drawn = dynamic_cast<const ProbedRows*>(widget)) {
        for (const ProbedRow& row : drawn->probedRows())
            addLine(out, row.selected ? "selected-row" : "row", className(widget), widget->objectName(),
                QString(), QString(), row.text, globalRect(widget, row.rect));
    }
    // Child windows such as dialogs are skipped because topLevelWidgets() already brings them to
    // listing(); following them here would list them twice.
    for (const QObject* child : widget->children()) {
        if (const auto* childWidget = qobject_cast<const QWidget*>(child);
            childWidget && !childWidget->isWindow())
            addWidgetTree(out, childWidget);
    }
}

QByteArray listing()
{
    QByteArray out;
    for (const QWidget* window : QApplication::topLevelWidgets())
        addWidgetTree(out, window);
    // The focused widget gets a second line of kind "focus" besides its ordinary one, and no such
    // line appears when nothing has the focus.
    if (const QWidget* focus = QApplication::focusWidget())
        addLine(out, "focus", className(focus), focus->objectName(), focus->accessibleName(),
            focus->toolTip(), widgetText(focus), globalRect(focus, focus->rect()));
    return out;
}

} // namespace

// Reads its own path first and only then rewrites the environment, which processes started later
// inherit. Without a path it changes nothing.
void startWidgetProbeIfAsked()
{
    const QString path = qEnvironmentVariable("SUITE_WIDGET_PROBE");
    if (path.isEmpty())
        return;
    // The programs this one starts have probes of their own only when asked:
    // SUITE_WIDGET_PROBE_OF_STARTED names their socket, which the latest one takes.
    const QByteArray started = qgetenv("SUITE_WIDGET_PROBE_OF_STARTED");
    // Removed so that a started program does not hand the same socket name on to the programs it
    // starts in turn.
    qunsetenv("SUITE_WIDGET_PROBE_OF_STARTED");
    if (started.isEmpty())
        qunsetenv("SUITE_WIDGET_PROBE");
    else
        qputenv("SUITE_WIDGET_PROBE", started);
    auto* server = new QLocalServer(qApp);
    // A socket file left by a crashed run would make listen fail on Unix, so it is removed first.
    // This also takes the path from a program still listening there.
    QLocalServer::removeServer(path);
    if (!server->listen(path))
        return;
    QObject::connect(server, &QLocalServer::newConnection, server, [server] {
        // One signal may stand for several waiting connections, so the queue is emptied until it
        // gives null.
        while (QLocalSocket* socket = server->nextPendingConnection()) {
            socket->write(listing());
            // Qt sends what is still buffered before it closes, so the reader can take the end of
            // the stream as the end of the listing.
            socket->disconnectFromServer();
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

} // namespace platform
