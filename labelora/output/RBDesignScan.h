// The scan of a design that tells which records it needs: the contacts of a
// merge, a delivery address, or the lines of an activity report. The first
// field met, page by page, layer by layer, decides between contacts and
// activities.
#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>

class RBDocument;

struct RBDesignScanResult {
    bool foundOtherContactField = false;
    bool foundDeliveryAddress = false;
    bool foundActivityField = false;
};

// Finds a field record by its name and tells whether it is taken from the user's own card.
using RBFieldFinder = std::function<QVariantMap(const QString& name, bool* isMyField)>;

RBDesignScanResult RBScanGraphicsForContactFields(
    const RBDocument& document, const RBFieldFinder& fieldForFieldName);
