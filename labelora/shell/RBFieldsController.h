// The fields drawer: four tabs of merge-field lists (the user's own card,
// contacts with the custom fields, miscellaneous, calendar) in an outline,
// the selected field's description, Insert into the text being edited, and
// drags of fields as text with field data or as ready-made graphics.
#pragma once

#include "labelora/canvas/RBEditorDrawer.h"

#include "platform/foundation/FontDescriptor.h"

#include <QModelIndex>
#include <QString>
#include <QVariantList>

#include <array>
#include <memory>
#include <optional>

class QLabel;
class QObject;
class QPushButton;
class RBBarcodeImage;
class RBCompImageButton;
class RBFieldCell;
class RBFieldOutlineModel;
class RBFieldOutlineView;
class RBTextArea;

namespace platform {
class Pasteboard;
}

class RBFieldsController : public RBEditorDrawer {
public:
    enum Mode : qint64 { SenderMode = 0, RecipientMode = 1, MiscMode = 2, CalendarMode = 3 };

    RBFieldsController();
    ~RBFieldsController() override;
    RBFieldsController(const RBFieldsController&) = delete;
    RBFieldsController& operator=(const RBFieldsController&) = delete;

    QWidget* mainView() const override;
    void setEditController(RBEditController* editor) override { _editController = editor; }

    void setTableFontSize();
    void fieldsButtonAction(const QObject* sender);
    // The selected field into the text being edited, else at the end of the
    // one selected text box, else in a new text box of its own.
    void insertFieldAction();
    void chooseMeAction();
    void readAddressBookFields() { }
    // For the actions "chooseMeAction:" and "readAddressBookFields:"; any other is disabled.
    bool validateMenuItem(const QString& action) const;
    void expandList();
    void saveExpandedList();
    void drawerResized();

    static std::shared_ptr<RBBarcodeImage> barcodeImageForPropertyName(const QString& propertyName);
    static int barcodeTypeForPropertyName(const QString& propertyName);
    std::shared_ptr<RBTextArea> textObjForPreformattedFieldStr(const QString& fieldName) const;
    // The font the document window's font panel has selected, if any.
    std::optional<platform::FontDescriptor> selectedFont() const;

    // Outline: the look of a row about to be drawn, a selection change, an
    // item opened or closed, and the pasteboard of a drag (false: refused).
    void willDisplayCell(const QModelIndex& index, bool selected);
    void selectionDidChange();
    void itemDidExpand(const QModelIndex& index, bool expanded);
    bool writeItems(const QModelIndexList& items, platform::Pasteboard& pasteboard);

    // The four tab buttons' width and x from the widest title and the drawer's width.
    struct TabLayout {
        double width = 0;
        std::array<double, 4> x {};
        friend bool operator==(const TabLayout&, const TabLayout&) = default;
    };
    static TabLayout tabLayout(const std::array<double, 4>& titleWidths, double drawerWidth);

    qint64 mode() const { return _mode; }
    bool inhibitCellBackground = false;
    RBFieldOutlineView* fieldTable() const { return _fieldTable; }
    RBFieldOutlineModel* fieldModel() const { return _model; }
    RBFieldCell* fieldCell() const { return _fieldCell; }
    QLabel* descriptionText() const { return _descriptionText; }
    QPushButton* insertFieldButton() const { return _insertFieldButton; }
    const std::array<RBCompImageButton*, 4>& tabButtons() const { return _buttons; }

private:
    void awakeFromNib();
    void buildMainView();
    // The root list the mode shows, and the lists shown at its root.
    QVariantList& listForMode(qint64 mode) const;
    void showListOfMode();
    // The drawer width at which every field name of every tab shows whole in its row.
    int widthForFieldNames() const;
    void updateMinimumWidth();
    class RBContactServer* contactServer() const;
    // The text view being edited, or that of the one selected text box, now edited.
    class RBTextView* textViewForInsertion() const;

    std::unique_ptr<QWidget> _mainView;
    std::array<RBCompImageButton*, 4> _buttons {};
    RBFieldOutlineView* _fieldTable = nullptr;
    RBFieldOutlineModel* _model = nullptr;
    RBFieldCell* _fieldCell = nullptr;
    QPushButton* _insertFieldButton = nullptr;
    QPushButton* _optionsButton = nullptr;
    QLabel* _descriptionText = nullptr;
    RBEditController* _editController = nullptr;
    qint64 _mode = SenderMode;
    bool _expandingList = false;
};
