// Whether merged texts fit their boxes, kept by the text and the box's size:
// a value that repeats over the records of a job is laid out for the check
// once. The memo holds a bounded number of texts, so that it stays small
// however many records a job prints.
#pragma once

#include "platform/text/AttributedString.h"

#include <QHash>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

class RBTextFitMemo {
public:
    // The answer kept for the text in a box of the size; none when not known.
    std::optional<bool> fits(const platform::AttributedString& text, const QSizeF& size) const;
    void remember(const platform::AttributedString& text, const QSizeF& size, bool fits);
    void clear();

private:
    struct Entry {
        platform::AttributedString text;
        QSizeF size;
        bool fits = false;
    };
    static constexpr qsizetype MaximumTexts = 4096;
    // By the text's characters; equal characters with other attributes or box sizes share a list.
    QHash<QString, std::vector<Entry>> _entries;
    qsizetype _count = 0;
};
