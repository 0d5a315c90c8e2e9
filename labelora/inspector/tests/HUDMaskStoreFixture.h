// A mask library in a temporary folder, written through the store layer:
// mask i is named "Mask <index>", with a softness of its index and a small
// picture; or a file that is no store at all.
#pragma once

#include "labelora/inspector/RBMaskLibrary.h"

#include "platform/store/PersistentStore.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace mask_test {

class MaskStore {
public:
    QString path() const { return _folder.path() + QStringLiteral("/Masks Library"); }
    static qint64 softnessOf(qint64 index) { return 10 + index; }

    // count masks; the indexes given, else 0 to count - 1.
    void write(qint64 count, const QList<qint64>& indexes = {})
    {
        platform::Error error;
        auto store = platform::PersistentStore::open(RBMaskLibrary::managedObjectModel(), path(), &error);
        ASSERT_TRUE(store) << error.localizedDescription().toStdString();
        platform::ObjectContext context(store);
        for (qint64 i = 0; i < count; ++i) {
            const qint64 index = indexes.isEmpty() ? i : indexes[i];
            const auto data = context.insertNewObject(RBMaskDataEntity);
            data->setValue(QStringLiteral("imageData"), png(16));
            const auto mask = context.insertNewObject(RBMaskObjectEntity);
            mask->setValue(QStringLiteral("name"), QStringLiteral("Mask %1").arg(index));
            mask->setValue(QStringLiteral("index"), index);
            mask->setValue(QStringLiteral("defaultSoftness"), softnessOf(index));
            mask->setValue(QStringLiteral("thumbnail"), png(4));
            mask->setRelationship(QStringLiteral("maskData"), data);
        }
        ASSERT_TRUE(context.save(&error)) << error.localizedDescription().toStdString();
        ASSERT_TRUE(store->connection().execute(QStringLiteral("PRAGMA journal_mode = DELETE")));
    }
    void writeGarbage()
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(4096, 'x'));
    }

private:
    static QByteArray png(int side)
    {
        QImage picture(side, side, QImage::Format_Grayscale8);
        picture.fill(Qt::white);
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        return data;
    }

    QTemporaryDir _folder;
};

} // namespace mask_test
