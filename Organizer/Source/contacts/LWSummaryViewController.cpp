// The contact summary strip.
#include "Organizer/Source/contacts/LWSummaryViewController.h"

#include "Organizer/Source/shell/LWPreferences.h"

#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModelGUI/LWAddressBookResourceRepository.h"
#include "frameworks/QKDataModelGUI/LWFieldPhoneFormatter.h"
#include "frameworks/QKDataModelGUI/LWTheme.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/StringTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace {

QString lwSummaryString(const char* key)
{
    return platform::localizedString(QString::fromUtf8(key), {});
}

bool lwIsNameOrPositionProperty(const QString& property)
{
    static const QStringList properties = { QKTitleProperty, QKFirstNameProperty, QKMiddleNameProperty,
        QKLastNameProperty, QKSuffixProperty, QKNicknameProperty, QKFirstNamePhoneticProperty,
        QKLastNamePhoneticProperty, QKJobTitleProperty, QKDepartmentProperty, QKOrganizationProperty };
    return properties.contains(property);
}

void lwSetLine(QLabel* line, const QString& text)
{
    if (line)
        line->setText(text);
}

} // namespace

LWSummaryViewController::LWSummaryViewController(QWidget* parent)
    : LWSummaryViewController(LWPreferences::sharedPreferences().defaultSummaryView(), parent)
{
}

LWSummaryViewController::LWSummaryViewController(int layout, QWidget* parent)
    : QWidget(parent)
    , _layout(layout >= 0 && layout <= 3 ? layout : 0)
    , _theme(std::make_unique<LWTheme>(QString()))
{
    buildLayout();
}

LWSummaryViewController::~LWSummaryViewController() = default;

QString LWSummaryViewController::nibName() const
{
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
    _theme = theme ? std::move(theme) : std::make_unique<LWTheme>(QString());
    _phoneFormatter.reset();
}

QLabel* LWSummaryViewController::addLine(QLayout* layout, bool rightAligned)
{
    auto* label = new QLabel(this);
    label->setTextFormat(Qt::PlainText);
    if (rightAligned)
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    layout->addWidget(label);
    return label;
}

void LWSummaryViewController::buildLayout()
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    if (_layout == 3) {
        _personImageView = new QLabel(this);
        _personImageView->setObjectName(QStringLiteral("personImage"));
        _personImageView->setFixedSize(48, 48);
        _personImageView->setScaledContents(true);
        row->addWidget(_personImageView, 0, Qt::AlignTop);
    }
    auto* left = new QVBoxLayout;
    left->setSpacing(0);
    auto* right = new QVBoxLayout;
    right->setSpacing(0);
    row->addLayout(left, 1);
    row->addLayout(right, 1);
    _nameText = addLine(left, false);
    if (_layout >= 1)
        _jobTitleText = addLine(left, false);
    _organizationText = addLine(left, false);
    if (_layout >= 1)
        _addressText = addLine(right, true);
    if (_layout != 1) {
        _phoneText = addLine(right, true);
        _emailText = addLine(right, true);
    }
    if (_layout >= 2) {
        _creationDateText = addLine(left, false);
        _modificationDateText = addLine(right, true);
    }
    left->addStretch(1);
    right->addStretch(1);
}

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
    if (!_personImageView)
        return;
    QImage image;
    if (_person)
        image = QImage::fromData(_person->imageData());
    if (image.isNull()) {
        image = _person && _person->isCompany() ? _theme->organizationPlaceholderSummaryImage()
                                                : _theme->personPlaceholderSummaryImage();
    }
    _personImageView->setPixmap(QPixmap::fromImage(image));
}

void LWSummaryViewController::showPhoneAndEmail()
{
    const QString phone = formattedPhoneNumberForPerson();
    const QString email = emailAddressForPerson();
    auto either
        = [](const QString& first, const QString& second) { return first.isEmpty() ? second : first; };
    if (_phoneText && _emailText) {
        _phoneText->setText(either(phone, email));
        _emailText->setText(phone.isEmpty() ? QString() : email);
    } else if (_phoneText) {
        _phoneText->setText(either(phone, email));
    } else if (_emailText) {
        _emailText->setText(either(email, phone));
    } else if (_addressText && formattedAddressForPerson().isEmpty()) {
        _addressText->setText(
            phone.isEmpty() || email.isEmpty() ? either(phone, email) : phone + '\n' + email);
    }
}

void LWSummaryViewController::generateSummaryForPersonUsingProperty(const QString& property)
{
    const std::shared_ptr<QKPerson>& person = _person;
    if (lwIsNameOrPositionProperty(property)) {
        if (!person) {
            for (QLabel* line : { _nameText, _jobTitleText, _organizationText })
                lwSetLine(line, {});
            return;
        }
        QString name = person->fullNameRegardlessOfCompany(false);
        const QString phonetic = person->fullPhoneticName();
        if (!phonetic.isEmpty())
            name = platform::fillPlaceholders(QStringLiteral("%@ (%@)"), { name, phonetic });
        const QString job = person->valueForProperty(QKJobTitleProperty).toString();
        const QString department = person->valueForProperty(QKDepartmentProperty).toString();
        const QString organization = person->valueForProperty(QKOrganizationProperty).toString();
        QString position;
        if (!job.isEmpty() && !department.isEmpty())
            position = platform::fillPlaceholders(QStringLiteral("%@ - %@"), { job, department });
        else
            position = job.isEmpty() ? department : job;
        if (person->isCompany()) {
            if (property == QKOrganizationProperty) {
                lwSetLine(_nameText, organization);
            } else {
                lwSetLine(_jobTitleText, name.isEmpty() ? position : name);
                lwSetLine(_organizationText, name.isEmpty() ? QString() : position);
            }
        } else if (property == QKJobTitleProperty || property == QKDepartmentProperty
            || property == QKOrganizationProperty) {
            if (_jobTitleText) {
                _jobTitleText->setText(position.isEmpty() ? organization : position);
                lwSetLine(_organizationText, position.isEmpty() ? QString() : organization);
            } else {
                lwSetLine(_organizationText, organization);
            }
        } else {
            lwSetLine(_nameText, name);
        }
        return;
    }
    if (property == QKAddressesProperty) {
        if (!_addressText)
            return;
        const QString address = formattedAddressForPerson();
        if (!address.isEmpty()) {
            _addressText->setText(address);
            return;
        }
        const QString phone = formattedPhoneNumberForPerson();
        const QString email = emailAddressForPerson();
        if (!phone.isEmpty() && !email.isEmpty())
            _addressText->setText(phone + '\n' + email);
        else
            _addressText->setText(phone.isEmpty() ? email : phone);
        return;
    }
    if (property == QKPhoneNumbersProperty || property == QKEmailAddressesProperty) {
        showPhoneAndEmail();
        return;
    }
    if (property == QKCreationDateProperty) {
        if (!_creationDateText)
            return;
        if (!person) {
            _creationDateText->clear();
            return;
        }
        const QDateTime created = person->valueForProperty(QKCreationDateProperty).toDateTime();
        _creationDateText->setText(created.isValid()
                ? platform::fillPlaceholders(lwSummaryString("Created: %@"),
                    { QLocale().toString(created.toLocalTime(), QLocale::ShortFormat) })
                : lwSummaryString("New Contact"));
        return;
    }
    if (property == QKModificationDateProperty) {
        if (!_modificationDateText)
            return;
        const QDateTime modified
            = person ? person->valueForProperty(QKModificationDateProperty).toDateTime() : QDateTime();
        _modificationDateText->setText(modified.isValid()
                ? platform::fillPlaceholders(lwSummaryString("Last Modified: %@"),
                    { QLocale().toString(modified.toLocalTime(), QLocale::ShortFormat) })
                : QString());
        return;
    }
    platform::logWarning(platform::fillPlaceholders(
        QStringLiteral("Warning: Unrecognized property (%@) passed into LWSummaryViewController."),
        { property }));
}

QString LWSummaryViewController::formattedAddressForPerson() const
{
    if (!_person)
        return {};
    const QKMultiValue addresses = _person->valueForProperty(QKAddressesProperty).value<QKMultiValue>();
    if (addresses.isEmpty())
        return {};
    const QVariantMap address = addresses.valueForPrimaryIdentifier().toMap();
    // The address book's formatter keeps the punctuation of its format ("City, State ZIP").
    return LWAddressBookResourceRepository::sharedRepository().formattedAddress(
        address, LWPreferences::sharedPreferences().defaultCountryFormat());
}

QString LWSummaryViewController::formattedPhoneNumberForPerson()
{
    if (!_person)
        return {};
    const QKMultiValue phones = _person->valueForProperty(QKPhoneNumbersProperty).value<QKMultiValue>();
    if (phones.isEmpty())
        return {};
    if (!_phoneFormatter) {
        const LWPreferences& preferences = LWPreferences::sharedPreferences();
        _phoneFormatter = std::make_unique<LWFieldPhoneFormatter>();
        _phoneFormatter->setFormats(preferences.phoneFormats());
        _phoneFormatter->setEnabled(preferences.phoneFormattingEnabled());
        if (_theme->summaryFontColor().isValid())
            _phoneFormatter->setFontColor(_theme->summaryFontColor());
    }
    if (_phoneText && _phoneFormatter->fontColor().isValid()) {
        QPalette palette = _phoneText->palette();
        palette.setColor(QPalette::WindowText, _phoneFormatter->fontColor());
        _phoneText->setPalette(palette);
    }
    return _phoneFormatter->stringForObjectValue(phones.valueForPrimaryIdentifier().toString());
}

QString LWSummaryViewController::emailAddressForPerson() const
{
    if (!_person)
        return {};
    const QKMultiValue emails = _person->valueForProperty(QKEmailAddressesProperty).value<QKMultiValue>();
    return emails.isEmpty() ? QString() : emails.valueForPrimaryIdentifier().toString();
}

QString LWSummaryViewController::summaryText() const
{
    QStringList lines;
    for (QLabel* label : { _nameText, _jobTitleText, _organizationText, _addressText, _phoneText, _emailText,
             _creationDateText, _modificationDateText }) {
        if (label && !label->text().isEmpty())
            lines.append(label->text());
    }
    return lines.join(QLatin1Char('\n'));
}
