// One criteria row of a find sheet: a field pop-up, an operator pop-up and a
// text field. Items carry their codes as data; the row answers the chosen
// field's code, the chosen operator's code and the typed text.
#pragma once

#include <QObject>
#include <QPointer>

class QComboBox;
class QLineEdit;
class QWidget;

class LWFindTableCellController : public QObject {
    Q_OBJECT
public:
    // A row offering the criteria of events and tasks.
    static LWFindTableCellController* calendarCellController(QObject* parent = nullptr);
    ~LWFindTableCellController() override;

    QWidget* view() const { return _view; }
    int criteria() const;
    int operatorType() const;
    QString string() const;

    // Chooses the field and operator by code and sets the text.
    void setCriteria(int criteria);
    void setOperatorType(int operatorType);
    void setString(const QString& text);

    // Whether the operator is offered for the chosen field.
    bool isOperatorEnabled(int operatorType) const;

Q_SIGNALS:
    void addCellRequested(LWFindTableCellController* cell);
    void removeCellRequested(LWFindTableCellController* cell);

private:
    explicit LWFindTableCellController(QObject* parent);
    void criteriaChanged();

    QPointer<QWidget> _view;
    QComboBox* _fields = nullptr;
    QComboBox* _operators = nullptr;
    QLineEdit* _text = nullptr;
};
