// SMTP submission through libcurl.
#include "platform/net/SmtpClient.h"

#include "platform/foundation/Uuid.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QUrl>

#include <curl/curl.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform {

const QString SmtpErrorDomain = QStringLiteral("SmtpErrorDomain");

namespace {

Error smtpError(qint64 code, const QString& text)
{
    return Error::withDescription(SmtpErrorDomain, code, text);
}

// One header value on one line.
QString oneLine(const QString& text)
{
    QString line = text;
    // A whole run of line breaks becomes one space, so "a\r\n\r\nb" gives "a b" and cannot start a
    // new header.
    line.replace(QRegularExpression(QStringLiteral("[\\r\\n]+")), QStringLiteral(" "));
    return line;
}

struct Upload {
    QByteArray data;
    qsizetype offset = 0;
};

// libcurl calls this until it returns 0, which ends the message. With 10 bytes of data and room
// for 4, the calls return 4, 4, 2 and 0.
size_t readUpload(char* buffer, size_t size, size_t count, void* user)
{
    auto* upload = static_cast<Upload*>(user);
    const size_t room = size * count;
    const size_t left = size_t(upload->data.size() - upload->offset);
    const size_t n = std::min(room, left);
    std::memcpy(buffer, upload->data.constData() + upload->offset, n);
    upload->offset += qsizetype(n);
    return n;
}

// send may run in several threads at once, so the global set-up goes through call_once; later
// callers wait until the first has finished it.
void initialiseCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

QString SmtpClient::singleAddress(const QString& text)
{
    // Trimming matters to the pattern too, because its closing $ would also match before a final
    // newline.
    QString address = text.trimmed();
    if (address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        address = address.mid(7).trimmed();
    // One addr-spec: a local part and a domain, nothing that would name a second
    // address, a display name, a header or an SMTP command.
    static const QRegularExpression one(QStringLiteral("^[A-Za-z0-9.!#$%&'*+/"
                                                       "=?^_`{|}~-]+@[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?"
                                                       "(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)*$"));
    return one.match(address).hasMatch() ? address : QString();
}

QByteArray SmtpClient::encodedHeaderValue(const QString& text)
{
    const QString line = oneLine(text);
    bool ascii = true;
    // Control characters such as a tab also count as not plain, and send the whole value through
    // the encoding below.
    for (const QChar c : line)
        ascii = ascii && c.unicode() >= 0x20 && c.unicode() < 0x7f;
    if (ascii)
        return line.toLatin1();
    // Encoded words of at most 75 characters, never splitting a character.
    QByteArrayList words;
    QByteArray chunk;
    const auto flush = [&] {
        if (!chunk.isEmpty())
            words.append("=?UTF-8?B?" + chunk.toBase64() + "?=");
        chunk.clear();
    };
    for (qsizetype i = 0; i < line.size(); ++i) {
        // A character outside the basic plane takes two QChars; both go into one chunk, since half
        // a pair has no valid UTF-8 form. The index then skips the second half.
        const qsizetype length = line.at(i).isHighSurrogate() && i + 1 < line.size() ? 2 : 1;
        const QByteArray bytes = line.mid(i, length).toUtf8();
        i += length - 1;
        // Base64 turns n bytes into (n + 2) / 3 * 4 characters, and the frame around them takes 12
        // of the 75. 45 bytes give 60, which fits in 63; 46 give 64, so the chunk is flushed
        // first. A word thus holds at most 45 bytes.
        if ((chunk.size() + bytes.size() + 2) / 3 * 4 > 75 - 12)
            flush();
        chunk.append(bytes);
    }
    flush();
    // The line break with a space folds the header; mail readers drop that white space between
    // neighbouring encoded words, so the text joins up again.
    return words.join("\r\n ");
}

QByteArray SmtpClient::messageData(
    const SmtpAccount& account, const QString& recipient, const SmtpMessage& message)
{
    const QDateTime now = QDateTime::currentDateTime();
    const int offset = now.offsetFromUtc() / 60;
    // The C locale keeps day and month names English, as mail dates require. The sign is written
    // apart from the digits because the hours can be zero: -30 minutes gives "-0030", and -210
    // gives "-0330".
    const QString date = QLocale::c().toString(now, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss"))
        + QStringLiteral(" %1%2%3")
              .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
              .arg(std::abs(offset) / 60, 2, 10, QLatin1Char('0'))
              .arg(std::abs(offset) % 60, 2, 10, QLatin1Char('0'));
    QString domain = account.sender.section(QLatin1Char('@'), 1);
    if (domain.isEmpty())
        domain = QStringLiteral("localhost");
    QByteArray data;
    data += "Date: " + oneLine(date).toUtf8() + "\r\n";
    data += "From: " + oneLine(account.sender).toUtf8() + "\r\n";
    data += "To: " + oneLine(recipient).toUtf8() + "\r\n";
    data += "Subject: " + encodedHeaderValue(message.subject) + "\r\n";
    data += "Message-ID: <" + uuidString().toLatin1() + "@" + oneLine(domain).toUtf8() + ">\r\n";
    data += "MIME-Version: 1.0\r\n";
    data += "Content-Type: text/plain; charset=UTF-8\r\n";
    data += "Content-Transfer-Encoding: 8bit\r\n";
    data += "\r\n";
    QString body = message.body;
    // CRLF must become LF before lone CRs do, or each CRLF would turn into two line breaks. With
    // "a\r\nb\rc" both breaks end up as one CRLF each in the data.
    body.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    data += body.toUtf8().replace("\n", "\r\n");
    // An empty body needs nothing more, because the blank line after the headers already ends in
    // CRLF.
    if (!data.endsWith("\r\n"))
        data += "\r\n";
    return data;
}

// Checks the settings and both addresses before it touches the network, then hands the text from
// messageData to libcurl. Each failing path fills error and returns false.
bool SmtpClient::send(
    const SmtpAccount& account, const QString& recipientText, const SmtpMessage& message, Error* error)
{
    if (account.server.trimmed().isEmpty()) {
        setError(error, smtpError(SmtpNoServerError, QStringLiteral("No outgoing mail server is set.")));
        return false;
    }
    const QString recipient = singleAddress(recipientText);
    if (recipient.isEmpty()) {
        setError(error,
            smtpError(SmtpBadRecipientError,
                QStringLiteral("“%1” is not one e-mail address.").arg(oneLine(recipientText))));
        return false;
    }
    // An empty setting means the encrypted default, and lower-casing lets "TLS" or "StartTLS"
    // pass.
    const QString security
        = account.security.isEmpty() ? QStringLiteral("starttls") : account.security.toLower();
    int port = account.port;
    QByteArray scheme = "smtp";
    if (security == QLatin1String("tls")) {
        scheme = "smtps";
        // A positive port from the account wins; zero or a negative one takes the default of the
        // chosen security.
        port = port > 0 ? port : 465;
    } else if (security == QLatin1String("starttls")) {
        port = port > 0 ? port : 587;
    } else if (security == QLatin1String("none")) {
        port = port > 0 ? port : 25;
    } else {
        setError(error,
            smtpError(SmtpBadSecurityError,
                QStringLiteral("The mail security “%1” is not one of starttls, tls and none.")
                    .arg(security)));
        return false;
    }
    const QString sender = singleAddress(account.sender);
    if (sender.isEmpty()) {
        setError(error,
            smtpError(SmtpBadRecipientError,
                QStringLiteral("The sender “%1” is not one e-mail address.").arg(oneLine(account.sender))));
        return false;
    }

    initialiseCurl();
    CURL* curl = curl_easy_init();
    if (!curl) {
        setError(
            error, smtpError(SmtpDeliveryError, QStringLiteral("The mail connection could not be made.")));
        return false;
    }
    // toAce puts an international host name into its ASCII form, which name lookup needs.
    const QByteArray url
        = scheme + "://" + QUrl::toAce(account.server.trimmed()) + ":" + QByteArray::number(port);
    const QByteArray from = "<" + sender.toUtf8() + ">";
    const QByteArray to = "<" + recipient.toUtf8() + ">";
    const QByteArray user = account.user.toUtf8();
    const QByteArray password = account.password.toUtf8();
    const QByteArray caFile = qgetenv("SSL_CERT_FILE");
    // libcurl keeps pointers to the upload, the error buffer and the recipient list without
    // copying them, so the three must last until curl_easy_perform returns.
    Upload upload { messageData(account, recipient, message), 0 };
    char errorText[CURL_ERROR_SIZE] = {};
    curl_slist* recipients = curl_slist_append(nullptr, to.constData());

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    // Keeps libcurl from using signals for its timeouts, which would be unsafe in a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    // Limits the whole transfer to 120 seconds, connecting included, and so also how long the
    // caller is blocked.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 120L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 demands that the certificate names the host that was asked for.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
    // CURLUSESSL_ALL makes the transfer fail when the server offers no upgrade, instead of going
    // on unencrypted.
    if (security == QLatin1String("starttls"))
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    // A password never travels in the clear.
    if (!user.isEmpty() && security != QLatin1String("none")) {
        // With "none" the user name is held back as well, so no login is tried.
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    }
    const CURLcode result = curl_easy_perform(curl);
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    if (result != CURLE_OK) {
        // The buffer starts zeroed, so an empty first byte means libcurl wrote no detail and the
        // general text for the code is used.
        const QString why
            = errorText[0] ? QString::fromUtf8(errorText) : QString::fromUtf8(curl_easy_strerror(result));
        setError(error,
            smtpError(SmtpDeliveryError, QStringLiteral("The mail server refused the message: %1").arg(why)));
        return false;
    }
    return true;
}

} // namespace platform
