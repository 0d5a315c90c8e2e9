// The contact summary strip.
#include "Organizer/Source/notes/LWSummaryViewController.h"

#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"

#include <QLabel>
#include <QVBoxLayout>

LWSummaryViewController::LWSummaryViewController(QWidget* parent)
    : QWidget(parent)
    , _text(new QLabel(this))
{
    // Keeps names that contain markup characters literal.
    _text->setTextFormat(Qt::PlainText);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_text);
}

LWSummaryViewController::~LWSummaryViewController() = default;

// Must be called after setRepresentedObject, which stores the person without refreshing the label.
// With no person the label becomes empty.
void LWSummaryViewController::generateSummaryForPerson()
{
    QStringList lines;
    if (_person) {
        lines.append(_person->fullName());
        if (!_person->isCompany())
            lines.append(_person->valueForProperty(QKOrganizationProperty).toString());
        for (const QString& property : { QKPhoneNumbersProperty, QKEmailAddressesProperty }) {
            // A property that holds no multi-value converts to a default one, which the next test
            // is there to skip.
            const auto values = _person->valueForProperty(property).value<QKMultiValue>();
            if (!values.isEmpty())
                lines.append(values.valueForPrimaryIdentifier().toString());
        }
        // A null string equals an empty one in Qt, so missing values leave no blank lines: a name
        // and a phone number alone give two lines.
        lines.removeAll(QString());
    }
    _text->setText(lines.join(QLatin1Char('\n')));
}

QString LWSummaryViewController::summaryText() const
{
    return _text->text();
}
