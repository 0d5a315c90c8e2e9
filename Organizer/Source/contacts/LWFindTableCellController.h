// One criteria row of a find sheet: a field pop-up, an operator pop-up and a
// text field. Items carry their codes as data; the row answers the chosen
// field's code, the chosen operator's code and the typed text. A date field
// reads and shows its text as a medium-style date and offers only the date
// operators; other fields offer every operator but "is before" and "is after".
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class DateFormatter;
class QComboBox;
class QLineEdit;
class QWidget;

class LWFindTableCellController : public QObject {
    Q_OBJECT
public:
    // A row offering the criteria of contacts ("FindTableCellView").
    static LWFindTableCellController* contactCellController(QObject* parent = nullptr);
    // A row offering the criteria of events and tasks ("CalendarFindTableCellView").
    static LWFindTableCellController* calendarCellController(QObject* parent = nullptr);
    ~LWFindTableCellController() override;

    QWidget* view() const { return _view; }
    int criteria() const;
    int operatorType() const;
    // The typed text; for a date field the date it names as "yyyy-MM-dd",
    // or the text as typed when it names none.
    QString string() const;

    // Chooses the field and operator by code and sets the text.
    void setCriteria(int criteria);
    void setOperatorType(int operatorType);
    void setString(const QString& text);

    // Whether the operator is offered for the chosen field.
    bool isOperatorEnabled(int operatorType) const;
    // Whether the text field reads dates (the chosen field is a date field).
    bool hasDateFormatter() const { return _dateFormatter != nullptr; }

Q_SIGNALS:
    void addCellRequested(LWFindTableCellController* cell);
    void removeCellRequested(LWFindTableCellController* cell);

private:
    struct Field {
        const char* title;
        int criteria;
    };
    LWFindTableCellController(QObject* parent, const QString& viewName, std::initializer_list<Field> fields,
        std::function<bool(int)> isDateCriteria);
    void criteriaChanged();
    // Shows a typed date in the formatter's style.
    void reformatDate();

    QPointer<QWidget> _view;
    QComboBox* _fields = nullptr;
    QComboBox* _operators = nullptr;
    QLineEdit* _text = nullptr;
    std::function<bool(int)> _isDateCriteria;
    std::unique_ptr<DateFormatter> _dateFormatter;
};
