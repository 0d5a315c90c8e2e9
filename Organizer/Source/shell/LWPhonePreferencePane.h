// The Phone sub-pane of the Contacts pane: whether phone numbers are
// formatted, and the formats: one of the country's sets or a custom list
// edited in a table whose rows show a sample number each.
#pragma once

#include "frameworks/QKAppKit/QKPreferencePane.h"

#include <QHash>

class QCheckBox;
class QComboBox;
class QTableView;
class LWPhoneFormatTableModel;

class LWPhonePreferencePane : public QKPreferencePane {
public:
    explicit LWPhonePreferencePane(QWidget* parent = nullptr);
    ~LWPhonePreferencePane() override;

    QString mainNibName() const override { return QStringLiteral("PhonePreferencePane"); }
    // Also run by the Contacts pane each time it loads or is selected.
    void mainViewDidLoad() override;

    void useFormattingClicked();
    // The pop-up's item at that index was chosen: a format set or "Custom".
    void phoneFormatChanged(int index);
    void addFormat();
    void removeFormat();
    void defaultAddressFormatChanged();

    // The formats table's data source: columns "index", "format", "sample".
    int numberOfRows() const;
    QString objectValue(const QString& column, int row);
    void setObjectValue(const QString& value, const QString& column, int row);
    // The format of the first dragged row.
    QString formatForDraggedRows(const QList<int>& rows) const;
    // Only between rows (row 0 to the row count) and only a string.
    static bool validateDrop(bool onRow, bool isString);
    // A string dropped above row: moves an equal format there, else inserts it.
    void acceptDrop(const QString& format, int row);

    QCheckBox* useFormatterCbx() const { return _useFormatterCbx; }
    QComboBox* formats() const { return _formats; }
    QTableView* formatTV() const { return _formatTV; }

protected:
    void buildMainView() override;

private:
    void nowUsingCustomFormat();
    void reloadTable();
    int customItemIndex() const;

    QCheckBox* _useFormatterCbx = nullptr;
    QComboBox* _formats = nullptr;
    QTableView* _formatTV = nullptr;
    LWPhoneFormatTableModel* _model = nullptr;
    // Row → the sample shown for it, so a sample stays while the list does.
    QHash<int, QString> _samples;
};
