// The pane in which the user lays out the contact card: name templates,
// notes height, country format and postal code, summary strip, theme,
// columns, the blocks' order and always-show, and each block's default
// fields. Every change is written at once through the settings.
#pragma once

#include "frameworks/QKAppKit/QKPreferencePane.h"

#include <QTableWidget>
#include <QVariantList>

class QCheckBox;
class QDialog;
class QLabel;
class QLineEdit;
class QMimeData;
class QPushButton;
namespace platform {
class PopUpButton;
class Stepper;
} // namespace platform

// Declared ahead because the table below keeps a pointer to the pane while the pane holds pointers
// to its tables.
class LWLayoutPreferencePane;

// Two separate type names let a drag from one table be told from a drag of the other.
extern const QString LWLayoutBlockPboardType; // "LWLayoutBlockPboardType"
extern const QString LWLayoutLabelPboardType; // "LWLayoutLabelPboardType"

// A table whose rows and drags the pane answers.
class LWLayoutTableView : public QTableWidget {
public:
    // The pane and the parent are separate arguments: the pane is kept for calls back, while the
    // parent is the Qt owner that deletes the table.
    LWLayoutTableView(LWLayoutPreferencePane* pane, QString pasteboardType, QWidget* parent);
    const QString& pasteboardType() const { return _type; }

protected:
    // Qt checks this list when data is dragged over the table as well as when a drag starts, so a
    // drag carrying only the other table's type is refused by the model's default check.
    QStringList mimeTypes() const override { return { _type }; }
    // Qt passes cells, not rows, so a selected row with two columns can arrive as two items,
    // whereas writeRows takes row numbers.
    QMimeData* mimeData(const QList<QTableWidgetItem*>& items) const override;
    bool dropMimeData(int row, int column, const QMimeData* data, Qt::DropAction action) override;
    // Move is the only action offered, so a drag reorders rows and cannot leave a copy behind.
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    void dragMoveEvent(QDragMoveEvent* event) override;

private:
    // Plain pointer back, not ownership: the pane must stay valid for as long as the table can
    // receive events.
    LWLayoutPreferencePane* _pane;
    QString _type;
};

class LWLayoutPreferencePane : public QKPreferencePane {
    Q_OBJECT
public:
    explicit LWLayoutPreferencePane(QWidget* parent = nullptr);
    ~LWLayoutPreferencePane() override;

    QString mainNibName() const override { return QStringLiteral("LayoutPreferencePane"); }
    void mainViewDidLoad() override;
    // Nothing is saved here because each change has already been written when it was made.
    void didUnselect() override { QKPreferencePane::didUnselect(); }

    // Actions.
    void defaultContactNameTemplateChanged();
    // Handlers without an argument are not given the new value, so the control must already hold
    // it when they are called. They are plain methods rather than slots, so connect them by member
    // pointer, not by SLOT().
    void defaultOrganizationNameTemplateChanged();
    void defaultNotesBlockSizeChanged();
    void countryFormatChanged(QAction* item);
    void alwaysShowPostalCodeClicked();
    void useSummaryViewClicked();
    void summaryViewChanged();
    void contactViewThemeChanged();
    void alwaysShowClicked();
    void minColumnsStepperClicked();
    void maxColumnsStepperClicked();
    // The field is passed in so that one handler can tell the line edits apart.
    void controlTextDidChange(QLineEdit* field);
    void addLabelClicked();
    void deleteLabelClicked();
    void labelChanged(QAction* item);
    // The end of the add-label panel (code 1 adds the chosen label) and of the custom-label sheet.
    void addLabelPanelDidEnd(int returnCode);
    void customLabelPanelDidEnd(int returnCode);

    // The two tables' data.
    int numberOfRows(const QTableWidget* table) const;
    // Both tables share these methods, so the same row number means different things depending on
    // the table passed. Columns are named by string, not by index.
    QVariant objectValue(const QTableWidget* table, const QString& column, int row) const;
    void setObjectValue(const QTableWidget* table, const QVariant& value, const QString& column, int row);
    // Takes no table because always-show belongs to the blocks alone.
    bool alwaysShowEditable(int row) const;
    void tableViewSelectionDidChange(const QTableWidget* table);
    QMimeData* writeRows(const QTableWidget* table, const QList<int>& rows) const;
    // Only drops between rows (above a row) are taken.
    bool validateDrop(const QTableWidget* table, const QMimeData* data, bool onRow) const;
    // Removing the dragged row shifts those after it: with row 1 taken out first, a drop above row
    // 4 lands at index 3, while a drop above row 0 stays at 0.
    bool acceptDrop(const QTableWidget* table, const QMimeData* data, int row);
    void reloadTable(QTableWidget* table);

    // Controls, for the window and for tests.
    platform::PopUpButton* contactViewThemePop() const { return _contactViewThemePop; }
    QCheckBox* useSummaryViewCbx() const { return _useSummaryViewCbx; }
    platform::PopUpButton* summaryViewToUsePop() const { return _summaryViewToUsePop; }
    QLineEdit* minColumnsTxt() const { return _minColumnsTxt; }
    QLineEdit* maxColumnsTxt() const { return _maxColumnsTxt; }
    platform::Stepper* minColumnsStp() const { return _minColumnsStp; }
    platform::Stepper* maxColumnsStp() const { return _maxColumnsStp; }
    platform::PopUpButton* defaultContactNameTemplatePop() const { return _defaultContactNameTemplatePop; }
    platform::PopUpButton* defaultOrganizationNameTemplatePop() const
    {
        return _defaultOrganizationNameTemplatePop;
    }
    platform::PopUpButton* defaultHeightOfNotesBlockPop() const { return _defaultHeightOfNotesBlockPop; }
    platform::PopUpButton* defaultAddressFormatPopUp() const { return _defaultAddressFormatPopUp; }
    QCheckBox* placePostalCodeFirstCbx() const { return _placePostalCodeFirstCbx; }
    // Returned as the Qt base class, so callers cannot reach pasteboardType() without a cast.
    QTableWidget* blocksTableView() const { return _blocksTableView; }
    QTableWidget* initialLabelsTableView() const { return _initialLabelsTableView; }
    QPushButton* addNewLabelCmd() const { return _addNewLabelCmd; }
    QPushButton* deleteLabelCmd() const { return _deleteLabelCmd; }
    QLabel* initialFieldsLbl() const { return _initialFieldsLbl; }
    // This is a check box, although its name ends like those of the push buttons.
    QCheckBox* alwaysShowCmd() const { return _alwaysShowCmd; }
    QDialog* addNewLabelPanel() const { return _addNewLabelPanel; }
    platform::PopUpButton* labelPopUp() const { return _labelPopUp; }
    QLabel* labelDescriptionTxt() const { return _labelDescriptionTxt; }
    QDialog* customLabelPanel() const { return _customLabelPanel; }
    QLineEdit* customLabelTxt() const { return _customLabelTxt; }

    // How add-label runs its panel; tests answer instead of a modal run.
    using PanelRunner = std::function<int(QDialog* panel)>;
    // The runner's result stands for the user's answer: 1, the value of QDialog::Accepted, adds
    // the chosen label.
    void setPanelRunnerForTesting(PanelRunner runner) { _panelRunner = std::move(runner); }

protected:
    void buildMainView() override;

private:
    // A row is only a position, and dragging changes it, so it must not be kept as the identity of
    // a block.
    int selectedBlockRow() const;
    int selectedBlockKind() const;
    // The list is returned by value, so editing it changes nothing until it is written back.
    QVariantList selectedTemplate() const;
    // The flag says which number was just edited, true for the minimum and false for the maximum,
    // as the two values alone cannot show that.
    void columnRule(bool minimumChanged);
    int runPanel(QDialog* panel);

    // The control pointers start null and the getters return them unchecked, so the view must be
    // built before they are used.
    platform::PopUpButton* _contactViewThemePop = nullptr;
    QCheckBox* _useSummaryViewCbx = nullptr;
    platform::PopUpButton* _summaryViewToUsePop = nullptr;
    QLineEdit* _minColumnsTxt = nullptr;
    QLineEdit* _maxColumnsTxt = nullptr;
    platform::Stepper* _minColumnsStp = nullptr;
    platform::Stepper* _maxColumnsStp = nullptr;
    platform::PopUpButton* _defaultContactNameTemplatePop = nullptr;
    platform::PopUpButton* _defaultOrganizationNameTemplatePop = nullptr;
    platform::PopUpButton* _defaultHeightOfNotesBlockPop = nullptr;
    platform::PopUpButton* _defaultAddressFormatPopUp = nullptr;
    QCheckBox* _placePostalCodeFirstCbx = nullptr;
    LWLayoutTableView* _blocksTableView = nullptr;
    LWLayoutTableView* _initialLabelsTableView = nullptr;
    QWidget* _initialLabelsScroll = nullptr;
    QPushButton* _addNewLabelCmd = nullptr;
    QPushButton* _deleteLabelCmd = nullptr;
    QLabel* _initialFieldsLbl = nullptr;
    QCheckBox* _alwaysShowCmd = nullptr;
    QDialog* _addNewLabelPanel = nullptr;
    platform::PopUpButton* _labelPopUp = nullptr;
    QLabel* _labelDescriptionTxt = nullptr;
    QDialog* _customLabelPanel = nullptr;
    QLineEdit* _customLabelTxt = nullptr;
    // Empty unless a test sets it. Calling an empty std::function throws std::bad_function_call,
    // so it must be checked before use.
    PanelRunner _panelRunner;
    // QTableWidget emits its change signals for cells set by code as well as by the user, so
    // refilling a table can look like an edit.
    bool _reloading = false;
};
