// A predicate-editor row over a to-many key path (e-mails, phones, ...)
// whose comparison holds when any one of the values meets it, negative
// operators included.
#pragma once

#include "platform/appkit/PredicateEditorRowTemplate.h"

class LWAnyPredicateEditorRowTemplate : public platform::PredicateEditorRowTemplate {
public:
    using platform::PredicateEditorRowTemplate::PredicateEditorRowTemplate;

    QVariantMap predicateWithSubpredicates(
        const QString& keyPath, const QString& operatorName, const QVariant& value) const override;
};
