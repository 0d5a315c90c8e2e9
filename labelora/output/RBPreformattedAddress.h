// The preformatted address blocks: ready-made texts of name, company and
// address fields (the user's own or a recipient's), and the text box that
// holds one, sized for the document's labels.
#pragma once

#include "platform/foundation/FontDescriptor.h"
#include "platform/text/AttributedString.h"

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class RBTextArea;
struct RBMergeEnvironment;

class RBPreformattedAddress {
public:
    // Makes the attribute dictionary of a field about to be inserted.
    using FieldAttributes = std::function<QVariantMap(const QString& fieldName)>;

    RBPreformattedAddress(const RBMergeEnvironment& environment, FieldAttributes fieldAttributes);

    // The kind of block (1-10, 0 for any other name) a block name stands for.
    int kindOfBlock(const QString& blockName) const;
    platform::AttributedString preformattedAddressStringForFieldStr(
        const QString& blockName, bool isMyField) const;
    // Blocks whose name begins with the translation of "My" are the user's own.
    bool isMyBlock(const QString& blockName) const;
    // A new text area with the block: at most 200 points (and the label less
    // 20) wide, its font shrunk by tenths, to whole sizes of at least 2,
    // until the box fits the label's height less 10.
    std::shared_ptr<RBTextArea> textObjForPreformattedFieldStr(const QString& blockName,
        const QVariantMap& layout, const std::optional<platform::FontDescriptor>& selectedFont,
        double zoomFactor) const;

private:
    QString translated(const QString& key) const;
    platform::AttributedString fieldRun(const QString& key, bool isMyField) const;
    platform::AttributedString bracketRun(const QString& bracket) const;

    const RBMergeEnvironment& _environment;
    FieldAttributes _fieldAttributes;
};
