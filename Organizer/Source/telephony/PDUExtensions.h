// The building blocks of text-message PDUs: the GSM 7-bit default alphabet with
// its extension table (3GPP TS 23.038), the packing of 7-bit values into
// octets, semi-octet phone numbers and hexadecimal text.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// One octet (0-127) per character, 0x1B and the code for a character of the
// extension table; nothing when a character has no code.
std::optional<QByteArray> dataUsingSMSDefaultAlphabetEncoding(const QString& text);
bool canBeConvertedToSMSDefaultAlphabetEncoding(const QString& text);
// The text of one octet per 7-bit character; an escape before a value without an
// extension character becomes U+001B and that value is dropped.
QString stringWithSMSDefaultAlphabetEncodedData(const QByteArray& data);

// Two digits per octet, the first in the low nibble; an odd count ends with 0xF.
// Only digits (and the other nibble characters) are expected.
QByteArray semiOctetDataFromString(const QString& digits);
// The low nibble, then the high one unless it is 0xF; a nibble v is the character 0x30 + v.
QString decodedSemiOctetString(const QByteArray& data);

// The 7-bit values (each modulo 128) packed into octets: n values give ceil(7n/8) octets.
QByteArray dataByEncodingASCIIDataIntoSevenBitData(const QByteArray& values);
// The reverse; stops after count values or when the octets run out.
QByteArray dataByDecodingSevenBitDataIntoASCIIDataWithTrueLength(const QByteArray& data, qsizetype count);

