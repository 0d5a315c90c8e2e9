// The text of the XML form's value elements, shared by its readers and its
// writer: which elements hold text, what each text means, and which
// characters XML can carry.
#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace platform::plist {

enum class XmlScalar { String, Integer, Real, True, False, Date, Data };

struct XmlScalarElement {
    const char* name;
    XmlScalar scalar;
};

// The elements holding text, by name.
inline constexpr XmlScalarElement XmlScalarElements[] = {
    { "string", XmlScalar::String },
    { "integer", XmlScalar::Integer },
    { "real", XmlScalar::Real },
    { "true", XmlScalar::True },
    { "false", XmlScalar::False },
    { "date", XmlScalar::Date },
    { "data", XmlScalar::Data },
};

// The value of an element's text; an invalid QVariant when the text is malformed.
QVariant xmlScalarValue(XmlScalar scalar, const QString& text);
// The value of base64 text held in ASCII bytes, whitespace allowed anywhere.
QVariant xmlDataValue(QByteArrayView ascii);

// Characters that XML 1.0 text can carry.
bool isXmlText(const QString& text);

// yyyy-MM-ddTHH:mm:ssZ, with milliseconds when there are any.
QString xmlDateText(const QDateTime& date);

} // namespace platform::plist
