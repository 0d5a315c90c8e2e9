// The name block: picture, the name fields of the chosen template, job title,
// department and organization, and whether the card is an organization's.
#pragma once

#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewController.h"

#include <QHash>
#include <QStringList>

class LWAutocompleteTextField;
class QCheckBox;
class QLabel;
class QToolButton;

class LWBlockContentViewName : public LWBlockContentViewController {
    Q_OBJECT
public:
    explicit LWBlockContentViewName(QObject* parent = nullptr);
    ~LWBlockContentViewName() override;

    // The name properties of a template of the name block: 0 first and last,
    // 1 also title, middle name and suffix, 2 also nickname and phonetic names.
    // An organization's card shows them with the organization template 1 only.
    static QStringList namePropertiesForTemplate(qint64 nameTemplate);

    void loadRecordIntoView() override;
    bool hasContent() const override;
    QStringList propertiesShown() const override { return _fields.keys() << QKImageDataProperty; }
    void setZoomFactor(double zoom) override;

    LWAutocompleteTextField* fieldForProperty(const QString& property) const
    {
        return _fields.value(property);
    }
    QCheckBox* organizationCheckbox() const { return _organizationCheckbox; }
    QToolButton* organizationButton() const { return _organizationButton; }
    QLabel* imageView() const { return _imageView; }
    // The picture shown: the record's, else the theme's placeholder.
    QImage shownImage() const;
    void setImageData(const QByteArray& data);

    // The window's field editor began editing one of the block's fields.
    virtual void fieldEditorLoadedForField(QWidget* field) { }
    virtual void organizationCheckboxAction();
    virtual void organizationButtonClicked() { }

protected:
    void loadView(QWidget* view) override;
    // Whether the organization button shows.
    virtual bool showsOrganizationButton() const { return false; }

private:
    void fieldEdited(const QString& property);
    void showImage();

    QHash<QString, LWAutocompleteTextField*> _fields;
    QCheckBox* _organizationCheckbox = nullptr;
    QToolButton* _organizationButton = nullptr;
    QLabel* _imageView = nullptr;
};
