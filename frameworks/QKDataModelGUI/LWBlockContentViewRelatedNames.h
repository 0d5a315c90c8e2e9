// The relationships block: related people by name, completed from the
// library's people, each row with a button that acts on the name.
#pragma once

#include "frameworks/QKDataModelGUI/LWBlockContentViewMultiValue.h"

class LWBlockContentViewRelatedNames : public LWBlockContentViewMultiValue {
    Q_OBJECT
public:
    explicit LWBlockContentViewRelatedNames(QObject* parent = nullptr);

    // The row whose button was used last, or whose field has the focus; -1 for none.
    int selectedRow() const { return _selectedRow; }
    void selectRow(int row) { _selectedRow = row; }
    // The action of a row's button; the card's own does nothing.
    virtual void performAction() { }
    // The tool tip of the row buttons.
    virtual QString actionToolTip() const { return {}; }
    QToolButton* actionButtonAtRow(int row) const;

protected:
    void rowWasMade(int row) override;

private:
    int _selectedRow = -1;
};
