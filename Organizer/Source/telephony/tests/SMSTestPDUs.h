// PDUs for the tests: a received SMS-DELIVER made from one of our SMS-SUBMIT
// PDUs (same address, coding and user data), as a phone would store it.
#pragma once

#include <QString>

namespace telephony_test {

QString deliverFromSubmit(const QString& submitHex);

} // namespace telephony_test
