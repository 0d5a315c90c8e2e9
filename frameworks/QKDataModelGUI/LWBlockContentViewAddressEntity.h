// One address of the card: its label, the fields in the order of its
// country's format (the postal code first when the settings say so) and the
// country menu. A card has one such block per address.
#pragma once

#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewController.h"

#include <QHash>
#include <QVariantMap>

class LWAutocompleteTextField;
class QGridLayout;
class QToolButton;
class QVBoxLayout;
namespace platform {
class PopUpButton;
}

// Posted by an address block when its record's addresses changed (object: the block's controller).
extern const QString LWBCVAddressEntityDidChangeMultiValueNotification;

class LWBlockContentViewAddressEntity : public LWBlockContentViewController {
    Q_OBJECT
public:
    explicit LWBlockContentViewAddressEntity(QObject* parent = nullptr);
    ~LWBlockContentViewAddressEntity() override;

    // Which of the record's addresses the block shows.
    int addressIndex() const { return _addressIndex; }
    void setAddressIndex(int index) { _addressIndex = index; }
    // The label a new address of this block gets.
    void setNewAddressLabel(const QString& label) { _newLabel = label; }

    void loadRecordIntoView() override;
    bool hasContent() const override;
    QStringList propertiesShown() const override { return { QKAddressesProperty }; }
    void pruneEmptyValues() override;

    // The address shown (its entry, or the one being typed).
    QVariantMap address() const;
    QString countryCode() const;
    LWAutocompleteTextField* fieldForKey(const QString& key) const { return _fields.value(key); }
    // The address keys of the fields, in their order.
    QStringList fieldOrder() const { return _order; }
    platform::PopUpButton* countryPopUp() const { return _countryPopUp; }
    platform::PopUpButton* labelPopUp() const { return _labelPopUp; }
    QToolButton* addButton() const { return _addButton; }
    void setValueForKey(const QString& text, const QString& key);
    void setCountryCode(const QString& code);
    void setLabel(const QString& label);
    // Whether the card applies the address label template at its next layout.
    bool blockHolderViewControllerShouldApplyAddressTemplateNextTime() const
    {
        return _applyTemplateNextTime;
    }
    void setBlockHolderViewControllerShouldApplyAddressTemplateNextTime(bool apply)
    {
        _applyTemplateNextTime = apply;
    }

signals:
    // The user asked for another address block.
    void addAddressRequested();

protected:
    void loadView(QWidget* view) override;

private:
    void rebuildFields();
    void storeAddress(const QVariantMap& address, const QString& label);

    int _addressIndex = 0;
    bool _applyTemplateNextTime = false;
    QString _newLabel;
    QHash<QString, LWAutocompleteTextField*> _fields;
    QStringList _order;
    QList<QStringList> _lines;
    QVBoxLayout* _layout = nullptr;
    QGridLayout* _fieldGrid = nullptr;
    QWidget* _fieldBox = nullptr;
    platform::PopUpButton* _labelPopUp = nullptr;
    platform::PopUpButton* _countryPopUp = nullptr;
    QToolButton* _addButton = nullptr;
};
