// The one-person summary strip above the card and in the call and message
// windows: picture, name, position, organization, address, phone, e-mail and
// dates, in one of four layouts.
#pragma once

#include <QWidget>

#include <memory>

class LWFieldPhoneFormatter;
class LWTheme;
class QKPerson;
class QLabel;

class LWSummaryViewController : public QWidget {
    Q_OBJECT
public:
    // The layout by "defaultSummaryView": 0 two lines, 1 three, 2 four, 3 four and a picture.
    explicit LWSummaryViewController(QWidget* parent = nullptr);
    LWSummaryViewController(int layout, QWidget* parent);
    ~LWSummaryViewController() override;

    // The layout's name: "SummaryView2Lines", "SummaryView3Lines", "SummaryView4Lines" or
    // "SummaryView4LinesAndPicture".
    QString nibName() const;
    int layout() const { return _layout; }

    const LWTheme& theme() const { return *_theme; }
    void setTheme(std::unique_ptr<LWTheme> theme);

    const std::shared_ptr<QKPerson>& representedObject() const { return _person; }
    void setRepresentedObject(const std::shared_ptr<QKPerson>& person) { _person = person; }
    void generateSummaryForPerson();
    void generateSummaryForPersonUsingImageData();
    void generateSummaryForPersonUsingProperty(const QString& property);

    // The texts of the layout's lines, in order, empty ones left out.
    QString summaryText() const;
    // Each line; null for a line the layout lacks.
    QLabel* nameText() const { return _nameText; }
    QLabel* jobTitleText() const { return _jobTitleText; }
    QLabel* organizationText() const { return _organizationText; }
    QLabel* phoneText() const { return _phoneText; }
    QLabel* emailText() const { return _emailText; }
    QLabel* addressText() const { return _addressText; }
    QLabel* creationDateText() const { return _creationDateText; }
    QLabel* modificationDateText() const { return _modificationDateText; }
    QLabel* personImageView() const { return _personImageView; }

private:
    void buildLayout();
    QString formattedAddressForPerson() const;
    QString formattedPhoneNumberForPerson();
    QString emailAddressForPerson() const;

    int _layout = 0;
    std::shared_ptr<QKPerson> _person;
    std::unique_ptr<LWTheme> _theme;
    std::unique_ptr<LWFieldPhoneFormatter> _phoneFormatter;
    QLabel* _personImageView = nullptr;
    QLabel* _nameText = nullptr;
    QLabel* _jobTitleText = nullptr;
    QLabel* _organizationText = nullptr;
    QLabel* _phoneText = nullptr;
    QLabel* _emailText = nullptr;
    QLabel* _addressText = nullptr;
    QLabel* _creationDateText = nullptr;
    QLabel* _modificationDateText = nullptr;
};
