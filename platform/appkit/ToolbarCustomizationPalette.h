// The window in which the user picks a toolbar's items: the offered items on
// the left, the bar's own on the right in their order. Items are added by
// dragging them across, a double click or Add; dragging within the bar's list
// reorders, Remove and the Delete key take items out. Each change reaches the
// bar at once and is saved with its configuration.
#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>

class QCheckBox;
class QComboBox;
class QListWidget;
class QListWidgetItem;
class QStyle;

namespace platform {

class Toolbar;
class ToolbarItem;

class ToolbarCustomizationPalette : public QDialog {
    Q_OBJECT
public:
    ToolbarCustomizationPalette(Toolbar* toolbar, QWidget* window);

    // The item standing for the customise identifier.
    static std::unique_ptr<ToolbarItem> makeCustomizeItem(QStyle* style);

    QListWidget* offeredList() const { return _offered; }
    QListWidget* barList() const { return _bar; }
    QComboBox* showPopUp() const { return _show; }
    QCheckBox* smallSizeCheckBox() const { return _small; }

    // The offered items at these rows go after the bar's current row (at the
    // end without one); an item the bar shows already moves there, spacers repeat.
    void addOfferedRows(const QList<int>& rows);
    void removeSelectedItems();
    void useDefaultSet();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QListWidgetItem* makeRow(const QString& identifier) const;
    void fillBarList(const QStringList& identifiers);
    QStringList barIdentifiers() const;
    // After a drop: an item dropped that the bar had keeps its new place.
    void settleDrop();
    void apply();

    Toolbar* _toolbar;
    QListWidget* _offered;
    QListWidget* _bar;
    QComboBox* _show;
    QCheckBox* _small;
    bool _settleQueued = false;
};

} // namespace platform
