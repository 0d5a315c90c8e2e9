/*
 * Presents nested QVariant lists as a one-column tree. The data stays in the root lists; the model
 * adds only a skeleton of nodes, each holding a list pointer and a path of positions, built one
 * level at a time when a parent is first asked for its children. Model indexes carry raw node
 * pointers, and records are looked up afresh through the path on each read. The root lists must
 * therefore outlive their use here, and a change in their number of entries needs a new
 * setRootLists().
 */
#include "labelora/shell/RBFieldOutlineModel.h"

#include <functional>

namespace {

const QString ChildArrayKey = QStringLiteral("childArray");
const QString FieldNameKey = QStringLiteral("fieldName");

} // namespace

RBFieldOutlineModel::RBFieldOutlineModel(QObject* parent)
    : QAbstractItemModel(parent)
    , _root(std::make_unique<Node>())
{
}

RBFieldOutlineModel::~RBFieldOutlineModel() = default;

void RBFieldOutlineModel::setRootLists(const QList<QVariantList*>& lists)
{
    // Replacing the root frees the nodes that existing indexes point to, so it has to happen
    // between the begin and end of the reset.
    beginResetModel();
    _rootLists = lists;
    _root = std::make_unique<Node>();
    endResetModel();
}

RBFieldOutlineModel::Node* RBFieldOutlineModel::node(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : _root.get();
}

QVariantMap RBFieldOutlineModel::recordAt(const Node& node)
{
    if (!node.list || node.path.isEmpty())
        return {};
    // The path [2, 1] means entry 2 of the root list, then entry 1 of its childArray.
    // QList::value() yields an empty variant for a position out of range, so a stale path ends in
    // an empty map.
    QVariant value = node.list->value(node.path.first());
    for (qsizetype depth = 1; depth < node.path.size(); ++depth)
        value = value.toMap().value(ChildArrayKey).toList().value(node.path[depth]);
    return value.toMap();
}

void RBFieldOutlineModel::build(Node& parent) const
{
    if (parent.built)
        return;
    // A node is filled once only; later calls keep its children even if the list has grown or
    // shrunk.
    parent.built = true;
    const auto add = [&parent](QVariantList* list, QList<int> path) {
        auto child = std::make_unique<Node>();
        child->parent = &parent;
        // Rows go on counting across root lists: after a list of 5, entry 1 of the next list is
        // row 6, though its path is [1]. Children are held by unique_ptr, so their addresses
        // survive the vector's growth.
        child->row = int(parent.children.size());
        child->list = list;
        child->path = std::move(path);
        parent.children.push_back(std::move(child));
    };
    if (&parent == _root.get()) {
        for (QVariantList* list : _rootLists) {
            for (int row = 0; row < list->size(); ++row)
                add(list, { row });
        }
        return;
    }
    const qsizetype count = recordAt(parent).value(ChildArrayKey).toList().size();
    for (int row = 0; row < count; ++row)
        add(parent.list, parent.path + QList<int> { row });
}

QVariantMap RBFieldOutlineModel::record(const QModelIndex& index) const
{
    return index.isValid() ? recordAt(*node(index)) : QVariantMap();
}

void RBFieldOutlineModel::setRecordValue(const QModelIndex& index, const QString& key, const QVariant& value)
{
    const Node* item = index.isValid() ? node(index) : nullptr;
    if (!item || !item->list || item->path.first() >= item->list->size())
        return;
    const QList<int>& path = item->path;
    // toMap() and toList() give copies, so a change deep down must be stored back at each level on
    // the way out. For the path [2, 1], entry 2 is unpacked, its child 1 gets the key, then the
    // children and the map are put back.
    std::function<void(QVariant&, qsizetype)> write = [&](QVariant& entry, qsizetype depth) {
        QVariantMap map = entry.toMap();
        if (depth == path.size()) {
            map.insert(key, value);
        } else {
            QVariantList children = map.value(ChildArrayKey).toList();
            if (path[depth] >= children.size())
                return;
            write(children[path[depth]], depth + 1);
            map.insert(ChildArrayKey, children);
        }
        entry = map;
    };
    write((*item->list)[path.first()], 1);
}

bool RBFieldOutlineModel::isExpandable(const QModelIndex& index) const
{
    // The key alone decides, so a group with an empty childArray still counts as expandable.
    return !index.isValid() || record(index).contains(ChildArrayKey);
}

QModelIndex RBFieldOutlineModel::rootIndex(const QVariantList* list, int row) const
{
    build(*_root);
    for (const auto& child : _root->children) {
        // Both list and position must match, since entries of different root lists can have the
        // same position.
        if (child->list == list && child->path.first() == row)
            return createIndex(child->row, 0, child.get());
    }
    return {};
}

QModelIndex RBFieldOutlineModel::index(int row, int column, const QModelIndex& parent) const
{
    Node* item = node(parent);
    build(*item);
    if (column != 0 || row < 0 || row >= int(item->children.size()))
        return {};
    return createIndex(row, 0, item->children[row].get());
}

QModelIndex RBFieldOutlineModel::parent(const QModelIndex& child) const
{
    const Node* item = child.isValid() ? node(child) : nullptr;
    // Top-level items report an invalid parent, as Qt expects; the hidden root never gets an
    // index.
    if (!item || !item->parent || item->parent == _root.get())
        return {};
    return createIndex(item->parent->row, 0, item->parent);
}

int RBFieldOutlineModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    Node* item = node(parent);
    build(*item);
    return int(item->children.size());
}

int RBFieldOutlineModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant RBFieldOutlineModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    return record(index).value(FieldNameKey);
}

Qt::ItemFlags RBFieldOutlineModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}
