// Form notes.
#include "frameworks/QKQTKit/QKFormView.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

// Joins a form definition and a set of values, matched by field name, into rows of editors. Each
// XML setter replaces its half and rebuilds all rows, so the two may be called in either order.
// The value map is the state that counts: edits are written into it at once and formContents is
// made from it, not from the editors.
QKFormView::QKFormView(QWidget* parent)
    : QWidget(parent)
    , _layout(new QFormLayout(this))
{
}

QKFormView::~QKFormView() = default;

QList<QKFormView::Field> QKFormView::fieldsFromXML(const QString& xml)
{
    QList<Field> fields;
    QXmlStreamReader reader(xml);
    if (!reader.readNextStartElement() || reader.name() != QLatin1String("fields"))
        return {};
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("field")) {
            const auto attributes = reader.attributes();
            // A missing or non-numeric line count converts to 0 and is raised to 1, as is a
            // negative one; "4" stays 4.
            Field field { attributes.value(QLatin1String("name")).toString(),
                attributes.value(QLatin1String("label")).toString(),
                std::max(1, attributes.value(QLatin1String("lines")).toInt()) };
            if (!field.name.isEmpty())
                fields.append(field);
        }
        // The reader still stands on the start tag here. Skipping to its end tag makes the next
        // round find a sibling instead of a child.
        reader.skipCurrentElement();
    }
    // An XML error met on the way discards the fields already gathered, so a damaged definition is
    // not half shown.
    return reader.hasError() ? QList<Field>() : fields;
}

QMap<QString, QString> QKFormView::valuesFromXML(const QString& xml)
{
    QMap<QString, QString> values;
    QXmlStreamReader reader(xml);
    if (!reader.readNextStartElement() || reader.name() != QLatin1String("form"))
        return {};
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("field")) {
            const QString name = reader.attributes().value(QLatin1String("name")).toString();
            // readElementText reads through the end tag, so this branch needs no skip. An element
            // nested in the text is an error, which empties the whole result below. When a name is
            // repeated, the last value wins.
            values.insert(name, reader.readElementText());
        } else {
            reader.skipCurrentElement();
        }
    }
    return reader.hasError() ? QMap<QString, QString>() : values;
}

void QKFormView::setFormDefinition(const QString& fieldsXML)
{
    _fields = fieldsFromXML(fieldsXML);
    rebuild();
}

void QKFormView::setFormContents(const QString& contentsXML)
{
    _values = valuesFromXML(contentsXML);
    rebuild();
}

QString QKFormView::valueForField(const QString& name) const
{
    return _values.value(name);
}

void QKFormView::setValueForField(const QString& name, const QString& value)
{
    // The map is written first because setText does not fire textEdited, so a single-line editor
    // would not store the value itself. A name without an editor matches neither cast and is just
    // kept in the map.
    _values.insert(name, value);
    if (auto* line = qobject_cast<QLineEdit*>(_editors.value(name)))
        line->setText(value);
    else if (auto* text = qobject_cast<QPlainTextEdit*>(_editors.value(name)))
        text->setPlainText(value);
}

QString QKFormView::formContents() const
{
    QString xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("form"));
    // Goes through all stored values, including those with no field in the definition, so they
    // survive a save. QMap iterates in key order, so the same values give the same XML.
    for (auto it = _values.cbegin(); it != _values.cend(); ++it) {
        writer.writeStartElement(QStringLiteral("field"));
        writer.writeAttribute(QStringLiteral("name"), it.key());
        writer.writeCharacters(it.value());
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    return xml;
}

void QKFormView::rebuild()
{
    // removeRow also deletes the row's widgets, which leaves the pointers in _editors dangling
    // until the map is cleared.
    while (_layout->rowCount() > 0)
        _layout->removeRow(0);
    _editors.clear();
    for (const Field& field : std::as_const(_fields)) {
        const QString name = field.name;
        QWidget* editor = nullptr;
        if (field.lines > 1) {
            // The text is passed to the constructor before the signal is connected, so filling the
            // editor is not reported as an edit.
            auto* text = new QPlainTextEdit(_values.value(name));
            connect(text, &QPlainTextEdit::textChanged, this, [this, text, name] {
                _values.insert(name, text->toPlainText());
                emit contentsEdited();
            });
            editor = text;
        } else {
            auto* line = new QLineEdit(_values.value(name));
            connect(line, &QLineEdit::textEdited, this, [this, name](const QString& value) {
                _values.insert(name, value);
                emit contentsEdited();
            });
            editor = line;
        }
        _editors.insert(name, editor);
        _layout->addRow(field.label.isEmpty() ? name : field.label, editor);
    }
}
