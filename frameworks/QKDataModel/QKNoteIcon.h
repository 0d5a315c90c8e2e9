// An icon that folders can show: its image, a small image and its type
// (0 the default library icon … 12 a plain book … 15).
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"

#include <QByteArray>

class QKNoteIcon : public QKRecord {
public:
    explicit QKNoteIcon(QString uniqueId = {})
        : QKRecord(QStringLiteral("QKNoteIcon"), std::move(uniqueId))
    {
    }

    QByteArray imageData() const { return valueForProperty(QStringLiteral("imageData")).toByteArray(); }
    void setImageData(const QByteArray& data) { setValue(data, QStringLiteral("imageData")); }
    QByteArray smallImageData() const
    {
        return valueForProperty(QStringLiteral("smallImageData")).toByteArray();
    }
    void setSmallImageData(const QByteArray& data) { setValue(data, QStringLiteral("smallImageData")); }
    int iconType() const { return valueForProperty(QStringLiteral("iconType")).toInt(); }
    void setIconType(int type) { setValue(type, QStringLiteral("iconType")); }
};
