// How the records of the kit library store are filled from a kit read from
// its package: the Kit's attributes from its metadata and pictures, an
// Object's from one picture.
#pragma once

#include "Vellumark/source/Framework/VellumarkImage.h"
#include "Vellumark/source/Framework/VellumarkInfo.h"

#include "platform/store/StoredObject.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// The texts joined by "|"; no list or an empty list gives the empty text.
QString combinedStringFromArray(const QStringList& array);
// "Alphabet", "Complete Kit" … for a kit type value; the empty text for any other.
QString englishNameForKitType(const QString& kitType);
// "12x12 inches", "8.5x11 inches", "4x6 inches" or "Other"; the empty text otherwise.
QString kitSizeTextForKitSize(const QString& kitSize);

// The Kit attributes that come from the metadata: UID, name, filename,
// author, kitType, kitSize, kitDescription and tagString.
void fillKitRecord(platform::StoredObject& kit, const VellumarkInfo& info, const QString& filename);
// Every Object attribute of the picture but the kit.
void fillObjectRecord(platform::StoredObject& object, const VellumarkImage& image);
// typeString, subtypeString, primaryColorString and secondaryColorString:
// the distinct display texts over the pictures, in first-seen order.
void fillKitSummaries(platform::StoredObject& kit, const QList<std::shared_ptr<VellumarkImage>>& images);
