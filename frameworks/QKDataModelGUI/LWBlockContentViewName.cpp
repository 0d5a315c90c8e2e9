// The name block.
#include "frameworks/QKDataModelGUI/LWBlockContentViewName.h"

#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModelGUI/LWAutocompleteTextField.h"
#include "frameworks/QKDataModelGUI/LWCardSettings.h"
#include "frameworks/QKDataModelGUI/LWFrameworkBundle.h"
#include "frameworks/QKDataModelGUI/LWTheme.h"
#include "frameworks/QKDataModelGUI/LWWrappingRowLayout.h"

#include "platform/foundation/NotificationCenter.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Shows a record's picture, names, job title, department and organization, and writes each edit
// back under its own property. loadView makes the controls and keeps the text fields in _fields by
// property; loading, saving and the content test all work through that map. loadRecordIntoView
// fills the fields and clears their modified flags, so editingFinished leads to fieldEdited only
// after typing. The organization checkbox stores its flag and then loads the record again, because
// the flag decides whether the names show and which placeholder picture is used.
const int lwNameImageSize = 64;

// The table is built on the first call and kept. A property it lacks passes a null string on to
// the localization, so a property added to the templates needs an entry here too.
QString lwNamePlaceholder(const QString& property)
{
    static const QHash<QString, QString> texts = {
        { QKTitleProperty, QStringLiteral("Title") },
        { QKFirstNameProperty, QStringLiteral("First") },
        { QKMiddleNameProperty, QStringLiteral("Middle") },
        { QKLastNameProperty, QStringLiteral("Last") },
        { QKSuffixProperty, QStringLiteral("Suffix") },
        { QKNicknameProperty, QStringLiteral("Nickname") },
        { QKFirstNamePhoneticProperty, QStringLiteral("Phonetic First") },
        { QKLastNamePhoneticProperty, QStringLiteral("Phonetic Last") },
        { QKJobTitleProperty, QStringLiteral("Job Title") },
        { QKDepartmentProperty, QStringLiteral("Department") },
        { QKOrganizationProperty, QStringLiteral("Organization") },
    };
    return lwLocalizedString(texts.value(property), QStringLiteral("LWBlockContentViewName"));
}

} // namespace

LWBlockContentViewName::LWBlockContentViewName(QObject* parent)
    : LWBlockContentViewController(parent)
{
}

LWBlockContentViewName::~LWBlockContentViewName() = default;

QStringList LWBlockContentViewName::namePropertiesForTemplate(qint64 nameTemplate)
{
    switch (nameTemplate) {
    case 1:
        return { QKTitleProperty, QKFirstNameProperty, QKMiddleNameProperty, QKLastNameProperty,
            QKSuffixProperty };
    case 2:
        return { QKTitleProperty, QKFirstNameProperty, QKMiddleNameProperty, QKLastNameProperty,
            QKSuffixProperty, QKNicknameProperty, QKFirstNamePhoneticProperty, QKLastNamePhoneticProperty };
    default:
        // 0 and any unknown number end here. The order of each list is the order of the fields in
        // the row.
        return { QKFirstNameProperty, QKLastNameProperty };
    }
}

void LWBlockContentViewName::loadView(QWidget* view)
{
    auto* layout = new QHBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    _imageView = new QLabel(view);
    _imageView->setObjectName(QStringLiteral("picture"));
    _imageView->setFixedSize(lwNameImageSize, lwNameImageSize);
    // The pixmap is stretched to the label, so setZoomFactor only has to resize the label.
    _imageView->setScaledContents(true);
    layout->addWidget(_imageView, 0, Qt::AlignTop);
    auto* fields = new QVBoxLayout;
    fields->setSpacing(2);
    layout->addLayout(fields, 1);
    // The name fields wrap onto a further row rather than shrink past a name.
    auto* names = new LWWrappingRowLayout;
    names->setContentsMargins(0, 0, 0, 0);
    names->setSpacing(4);
    fields->addLayout(names);
    // The template is read when the view is built. A name property outside it gets no field, and
    // is then neither loaded, edited nor counted by hasContent.
    QStringList properties = namePropertiesForTemplate(settings().defaultContactTemplateForNameBlock);
    for (const QString& property : properties) {
        auto* field = new LWAutocompleteTextField(view);
        field->setObjectName(property);
        field->setPlaceholderText(lwNamePlaceholder(property));
        names->addWidget(field);
        _fields.insert(property, field);
    }
    // These two are made whatever the template is, and stay visible when an organization's names
    // are hidden.
    for (const QString& property : { QKJobTitleProperty, QKDepartmentProperty }) {
        auto* field = new LWAutocompleteTextField(view);
        field->setObjectName(property);
        field->setPlaceholderText(lwNamePlaceholder(property));
        fields->addWidget(field);
        _fields.insert(property, field);
    }
    auto* organizationRow = new QHBoxLayout;
    auto* organization = new LWAutocompleteTextField(view);
    organization->setObjectName(QKOrganizationProperty);
    organization->setPlaceholderText(lwNamePlaceholder(QKOrganizationProperty));
    _fields.insert(QKOrganizationProperty, organization);
    organizationRow->addWidget(organization, 1);
    _organizationButton = new QToolButton(view);
    _organizationButton->setObjectName(QStringLiteral("organizationButton"));
    _organizationButton->setText(QStringLiteral("\u2192"));
    _organizationButton->setAutoRaise(true);
    _organizationButton->setVisible(showsOrganizationButton());
    organizationRow->addWidget(_organizationButton);
    fields->addLayout(organizationRow);
    _organizationCheckbox = new QCheckBox(
        lwLocalizedString(QStringLiteral("Organization"), QStringLiteral("LWBlockContentViewName")), view);
    _organizationCheckbox->setObjectName(QStringLiteral("organizationCheckbox"));
    fields->addWidget(_organizationCheckbox);

    for (auto it = _fields.cbegin(); it != _fields.cend(); ++it) {
        const QString property = it.key();
        LWAutocompleteTextField* field = it.value();
        connect(field, &QLineEdit::editingFinished, this, [this, property, field] {
            // QLineEdit sends editingFinished on Return and again when the focus leaves. Clearing
            // the flag first makes the second signal do nothing unless more was typed.
            if (field->isModified()) {
                field->setModified(false);
                fieldEdited(property);
            }
        });
    }
    // clicked, unlike toggled, is not sent by setChecked, so loading a record or putting the box
    // back does not run the action again.
    connect(_organizationCheckbox, &QCheckBox::clicked, this, [this] { organizationCheckboxAction(); });
    connect(_organizationButton, &QToolButton::clicked, this, [this] { organizationButtonClicked(); });
}

void LWBlockContentViewName::loadRecordIntoView()
{
    // Called for its effect: the controls must exist before the lines below use them without a
    // null check.
    view();
    const QKRecordRef& record = representedObject();
    for (auto it = _fields.cbegin(); it != _fields.cend(); ++it) {
        it.value()->setText(record ? record->valueForProperty(it.key()).toString() : QString());
        it.value()->setModified(false);
    }
    // Without a record this is false, so the box is cleared and the name fields show.
    const bool company = record && record->valueForProperty(QKIsCompanyProperty).toBool();
    _organizationCheckbox->setChecked(company);
    // An organization's card shows its contact's name only by the organization template 1.
    const bool showNames = !company || settings().defaultOrganizationTemplateForNameBlock == 1;
    for (const QString& property : namePropertiesForTemplate(settings().defaultContactTemplateForNameBlock)) {
        // The setting is read anew here, so a listed property may have no field; value() then
        // gives null and it is skipped.
        if (LWAutocompleteTextField* field = _fields.value(property))
            field->setVisible(showNames);
    }
    showImage();
}

// Reached only through the connections made in loadView, so the property is a key of _fields and
// the lookup needs no null check.
void LWBlockContentViewName::fieldEdited(const QString& property)
{
    if (!isEditable() || !representedObject())
        return;
    const QString text = _fields.value(property)->text().trimmed();
    // A missing value reads as an empty string, so leaving an empty field empty, or adding spaces
    // around a stored "Ann", writes nothing.
    if (representedObject()->valueForProperty(property).toString() == text)
        return;
    setRecordValue(text.isEmpty() ? QVariant() : QVariant(text), property);
}

void LWBlockContentViewName::organizationCheckboxAction()
{
    if (!isEditable() || !representedObject()) {
        // The click has already flipped the box, so a refused change must set it back to what the
        // record holds.
        _organizationCheckbox->setChecked(
            representedObject() && representedObject()->valueForProperty(QKIsCompanyProperty).toBool());
        return;
    }
    // An unchecked box is stored as an invalid QVariant rather than false; toBool reads both as
    // false.
    setRecordValue(_organizationCheckbox->isChecked() ? QVariant(true) : QVariant(), QKIsCompanyProperty);
    loadRecordIntoView();
}

// Goes through _fields, so the view must have been loaded. The picture and the organization flag
// do not count as content.
bool LWBlockContentViewName::hasContent() const
{
    const QKRecordRef& record = representedObject();
    if (!record)
        return false;
    for (auto it = _fields.cbegin(); it != _fields.cend(); ++it) {
        if (!record->valueForProperty(it.key()).toString().isEmpty())
            return true;
    }
    return false;
}

QImage LWBlockContentViewName::shownImage() const
{
    auto person = qkRecordCast<QKPerson>(representedObject());
    if (person) {
        // Empty or undecodable data gives a null image, which falls through to the placeholder.
        // With no person at all the person placeholder is used.
        const QImage image = QImage::fromData(person->imageData());
        if (!image.isNull())
            return image;
    }
    return person && person->isCompany() ? theme().organizationPlaceholderImage()
                                         : theme().personPlaceholderImage();
}

void LWBlockContentViewName::setImageData(const QByteArray& data)
{
    auto person = qkRecordCast<QKPerson>(representedObject());
    if (!person || !isEditable())
        return;
    // The picture goes straight to the person and not through setRecordValue, so the update is
    // posted by hand below, once the new picture is stored and shown.
    person->setImageData(data);
    showImage();
    platform::NotificationCenter::defaultCenter().postNotification(
        LWBlockViewSummaryImageNeedsUpdateNotification, blockHolderView());
    postRecordWasUpdated(QKImageDataProperty);
}

void LWBlockContentViewName::showImage()
{
    if (_imageView)
        _imageView->setPixmap(QPixmap::fromImage(shownImage()));
}

void LWBlockContentViewName::setZoomFactor(double zoom)
{
    LWBlockContentViewController::setZoomFactor(zoom);
    if (_imageView) {
        // A zoom of 1.5 gives 96 pixels; 0.01 gives 0.64, floored to 0 and raised to 1 so the
        // label never vanishes.
        const int side = std::max(1, int(std::floor(zoom * lwNameImageSize)));
        _imageView->setFixedSize(side, side);
    }
}
