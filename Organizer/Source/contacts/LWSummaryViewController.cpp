// The contact summary strip.
#include "Organizer/Source/contacts/LWSummaryViewController.h"

#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModelGUI/LWFieldPhoneFormatter.h"
#include "frameworks/QKDataModelGUI/LWTheme.h"

#include <QLabel>
#include <QVBoxLayout>

LWSummaryViewController::LWSummaryViewController(QWidget* parent)
    : LWSummaryViewController(0, parent)
{
}

LWSummaryViewController::LWSummaryViewController(int layout, QWidget* parent)
    : QWidget(parent)
    , _layout(layout)
    , _theme(std::make_unique<LWTheme>())
{
    buildLayout();
}

// Defined here because the header only forward-declares LWTheme and LWFieldPhoneFormatter, and
// unique_ptr needs the complete types to delete them.
LWSummaryViewController::~LWSummaryViewController() = default;

QString LWSummaryViewController::nibName() const
{
    // Zero and any number outside 1 to 3 fall to the two-line name.
    switch (_layout) {
    case 1:
        return QStringLiteral("SummaryView3Lines");
    case 2:
        return QStringLiteral("SummaryView4Lines");
    case 3:
        return QStringLiteral("SummaryView4LinesAndPicture");
    default:
        return QStringLiteral("SummaryView2Lines");
    }
}

void LWSummaryViewController::setTheme(std::unique_ptr<LWTheme> theme)
{
    // Null brings back a default theme, so _theme is never empty and theme() can dereference it.
    _theme = theme ? std::move(theme) : std::make_unique<LWTheme>();
}

void LWSummaryViewController::buildLayout()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto line = [this, layout] {
        auto* label = new QLabel(this);
        // Plain text keeps QLabel from guessing a format: a name such as "<b>Ada</b>" shows as
        // typed instead of turning bold.
        label->setTextFormat(Qt::PlainText);
        layout->addWidget(label);
        return label;
    };
    // Labels are stacked in the order of these calls. Label members not set here keep their null
    // default, which is why code that fills or reads a label tests the pointer first.
    _nameText = line();
    _organizationText = line();
    _phoneText = line();
    _emailText = line();
}

// Setting the represented object does not touch the labels; call this afterwards to bring them up
// to date.
void LWSummaryViewController::generateSummaryForPerson()
{
    generateSummaryForPersonUsingImageData();
    for (const QString& property :
        { QKTitleProperty, QKOrganizationProperty, QKAddressesProperty, QKPhoneNumbersProperty,
            QKEmailAddressesProperty, QKCreationDateProperty, QKModificationDateProperty })
        generateSummaryForPersonUsingProperty(property);
}

void LWSummaryViewController::generateSummaryForPersonUsingImageData()
{
}

void LWSummaryViewController::generateSummaryForPersonUsingProperty(const QString& property)
{
    // QKTitleProperty selects the name line, which shows the full name. Without a person the text
    // becomes empty, so the previous person's name does not linger.
    if (property == QKTitleProperty && _nameText)
        _nameText->setText(_person ? _person->fullName() : QString());
    if (property == QKOrganizationProperty && _organizationText)
        _organizationText->setText(
            _person ? _person->valueForProperty(QKOrganizationProperty).toString() : QString());
    if (property == QKPhoneNumbersProperty && _phoneText)
        _phoneText->setText(formattedPhoneNumberForPerson());
    if (property == QKEmailAddressesProperty && _emailText)
        _emailText->setText(emailAddressForPerson());
}

QString LWSummaryViewController::formattedAddressForPerson() const
{
    return {};
}

QString LWSummaryViewController::formattedPhoneNumberForPerson()
{
    if (!_person)
        return {};
    // A QVariant that holds no QKMultiValue yields a default-constructed one, so an unset property
    // needs no check of its own.
    return _person->valueForProperty(QKPhoneNumbersProperty)
        .value<QKMultiValue>()
        .valueForPrimaryIdentifier()
        .toString();
}

QString LWSummaryViewController::emailAddressForPerson() const
{
    if (!_person)
        return {};
    return _person->valueForProperty(QKEmailAddressesProperty)
        .value<QKMultiValue>()
        .valueForPrimaryIdentifier()
        .toString();
}

QString LWSummaryViewController::summaryText() const
{
    QStringList lines;
    // The order of this list sets the order of the text. With a name, no organization and a phone
    // number the result is two lines, name and phone, without a blank one between.
    for (QLabel* label : { _nameText, _jobTitleText, _organizationText, _addressText, _phoneText, _emailText,
             _creationDateText, _modificationDateText }) {
        if (label && !label->text().isEmpty())
            lines.append(label->text());
    }
    return lines.join(QLatin1Char('\n'));
}
