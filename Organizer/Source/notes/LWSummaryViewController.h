// The contact summary strip: the person's name, organization, first phone
// number and e-mail address, one line each, as plain text.
#pragma once

#include <QWidget>

#include <memory>

class QKPerson;
class QLabel;

class LWSummaryViewController : public QWidget {
    Q_OBJECT
public:
    explicit LWSummaryViewController(QWidget* parent = nullptr);
    ~LWSummaryViewController() override;

    void setRepresentedObject(const std::shared_ptr<QKPerson>& person) { _person = person; }
    void generateSummaryForPerson();
    QString summaryText() const;

private:
    std::shared_ptr<QKPerson> _person;
    QLabel* _text;
};
