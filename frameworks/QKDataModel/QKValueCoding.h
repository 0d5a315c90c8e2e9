// The stored form of record values: a binary property list that keeps time
// zones of dates and the entries of multi-values.
#pragma once

#include <QByteArray>
#include <QVariant>

QByteArray qkEncodeValue(const QVariant& value);
// An invalid value for data this model did not write.
QVariant qkDecodeValue(const QByteArray& data);
