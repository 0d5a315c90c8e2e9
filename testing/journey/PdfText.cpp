/*
 * Runs pdftotext and pdfinfo once per PDF and keeps the whitespace-collapsed text and page count
 * for later queries.
 */
#include "testing/journey/PdfText.h"

#include <QProcess>
#include <QRegularExpression>

namespace journey {
namespace {

QString output(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    // A tool that cannot start leaves the output empty, which read() turns into no text and 0
    // pages.
    tool.waitForFinished(30000);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

QString simplified(const QString& text)
{
    return QString(text).replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
}

} // namespace

PdfText PdfText::read(const QString& path)
{
    PdfText pdf;
    pdf._text = simplified(output(QStringLiteral("pdftotext"), { path, QStringLiteral("-") }));
    // Multiline lets ^ match at any line start, so "Pages:   2" is found below other lines.
    const QRegularExpressionMatch pages
        = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
              .match(output(QStringLiteral("pdfinfo"), { path }));
    pdf._pages = pages.hasMatch() ? pages.captured(1).toInt() : 0;
    return pdf;
}

bool PdfText::holds(const QString& words) const
{
    // Collapsed like the stored text, so a name wrapped across lines still matches.
    return _text.contains(simplified(words));
}

} // namespace journey
