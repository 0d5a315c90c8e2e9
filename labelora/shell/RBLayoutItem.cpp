/*
 * Builds a tree of folders that fills itself on demand: an entry asks rbtemplates::plainFolders
 * for its sub-folders when a count or a child is first wanted, owns them through shared pointers,
 * and each of them points back to it with a raw parent pointer.
 */
#include "labelora/shell/RBLayoutItem.h"

#include "labelora/shell/RBTemplateFolders.h"

#include <QFileInfo>

RBLayoutItem::RBLayoutItem(const QString& path, RBLayoutItem* parent)
    : _relativePath(parent ? QFileInfo(path).fileName() : path)
    , _parent(parent)
{
}

QString RBLayoutItem::fullPath() const
{
    return _parent ? _parent->fullPath() + u'/' + _relativePath : _relativePath;
}

void RBLayoutItem::listChildren()
{
    if (_children)
        return;
    // Set before the scan, so a folder without sub-folders is remembered as an empty list and not
    // read again.
    _children.emplace();
    for (const QString& folder : rbtemplates::plainFolders(fullPath()))
        _children->append(std::make_shared<RBLayoutItem>(folder, this));
}

qsizetype RBLayoutItem::numberOfChildren()
{
    listChildren();
    return _children->isEmpty() ? -1 : _children->size();
}

RBLayoutItem* RBLayoutItem::childAtIndex(qsizetype index)
{
    listChildren();
    return index >= 0 && index < _children->size() ? (*_children)[index].get() : nullptr;
}

bool compareLayoutItems(const RBLayoutItem& a, const RBLayoutItem& b)
{
    return rbtemplates::compareFileNames(a.relativePath(), b.relativePath());
}
