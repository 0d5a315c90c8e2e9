// A form note: one field per entry of its form definition, filled from the
// note's form contents. Definitions are <fields><field name=".." label=".."
// lines="n"/></fields>; contents are <form><field name="..">text</field></form>.
// Values of fields the definition no longer has are kept as they were.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>

class QFormLayout;
class QWidget;

class QKFormView : public QWidget {
    Q_OBJECT
public:
    struct Field {
        QString name;
        QString label;
        int lines = 1;
    };

    explicit QKFormView(QWidget* parent = nullptr);
    ~QKFormView() override;

    // Bad XML gives no fields.
    void setFormDefinition(const QString& fieldsXML);
    const QList<Field>& fields() const { return _fields; }
    void setFormContents(const QString& contentsXML);
    // The values as the contents XML.
    QString formContents() const;
    QByteArray XMLData() const { return formContents().toUtf8(); }
    QString valueForField(const QString& name) const;
    void setValueForField(const QString& name, const QString& value);

    static QList<Field> fieldsFromXML(const QString& xml);
    static QMap<QString, QString> valuesFromXML(const QString& xml);

signals:
    void contentsEdited();

private:
    void rebuild();

    QFormLayout* _layout;
    QList<Field> _fields;
    QMap<QString, QString> _values;
    QMap<QString, QWidget*> _editors;
};
