// One folder of the wizard's template folder list: a top entry keeps its full
// path, an entry below another its own name. Sub-folders are listed on first
// use, once; links, packages and names beginning with "." are never entries.
#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class RBLayoutItem {
public:
    RBLayoutItem(const QString& path, RBLayoutItem* parent);

    const QString& relativePath() const { return _relativePath; }
    QString fullPath() const;
    RBLayoutItem* parent() const { return _parent; }
    // The number of sub-folders, or -1 for a leaf.
    qsizetype numberOfChildren();
    RBLayoutItem* childAtIndex(qsizetype index);

private:
    void listChildren();

    QString _relativePath;
    RBLayoutItem* _parent = nullptr;
    // Listed on first use; a leaf holds an empty list.
    std::optional<QList<std::shared_ptr<RBLayoutItem>>> _children;
};

// Sorts by the last path component, ignoring case.
bool compareLayoutItems(const RBLayoutItem& a, const RBLayoutItem& b);
