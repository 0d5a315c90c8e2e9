#include "SMSTestPDUs.h"

#include <QByteArray>

namespace telephony_test {

QString deliverFromSubmit(const QString& submitHex)
{
    const QByteArray submit = QByteArray::fromHex(submitHex.toLatin1());
    const int digits = quint8(submit[3]);
    const int addressOctets = 2 + (digits + 1) / 2;
    QByteArray deliver;
    deliver.append('\0'); // no service centre
    deliver.append(char(0x04 | (quint8(submit[1]) & 0x40))); // SMS-DELIVER, the header flag kept
    deliver.append(submit.mid(3, addressOctets)); // the address
    deliver.append(submit.mid(3 + addressOctets, 2)); // protocol identifier, coding
    deliver.append(QByteArray::fromHex("62107161000080")); // a time stamp
    deliver.append(submit.mid(3 + addressOctets + 3)); // user-data length and data
    return QString::fromLatin1(deliver.toHex().toUpper());
}

} // namespace telephony_test
