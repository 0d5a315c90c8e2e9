// The fields drawer's outline over the app-wide merge-field lists: the
// entries of one or more root lists, one after another, with each group's
// "childArray" below it. Items are reached by their path in the lists, so a
// flag written through the model lands in the very field record.
#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QVariantMap>

#include <memory>
#include <vector>

class RBFieldOutlineModel : public QAbstractItemModel {
public:
    explicit RBFieldOutlineModel(QObject* parent = nullptr);
    ~RBFieldOutlineModel() override;

    // The lists shown at the root, in order; not owned.
    void setRootLists(const QList<QVariantList*>& lists);
    const QList<QVariantList*>& rootLists() const { return _rootLists; }

    QVariantMap record(const QModelIndex& index) const;
    // Writes one key of the record at the index into its list.
    void setRecordValue(const QModelIndex& index, const QString& key, const QVariant& value);
    bool isExpandable(const QModelIndex& index) const;
    // The root row of the entry at that position of a root list; invalid when absent.
    QModelIndex rootIndex(const QVariantList* list, int row) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Node {
        Node* parent = nullptr;
        int row = 0;
        QVariantList* list = nullptr;
        QList<int> path;
        std::vector<std::unique_ptr<Node>> children;
        bool built = false;
    };
    Node* node(const QModelIndex& index) const;
    void build(Node& node) const;
    static QVariantMap recordAt(const Node& node);

    QList<QVariantList*> _rootLists;
    std::unique_ptr<Node> _root;
};
