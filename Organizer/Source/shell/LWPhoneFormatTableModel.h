// The phone pane's formats table as a Qt model over the pane's data source,
// dragging a format out as plain text and taking text dropped between rows.
#pragma once

#include <QAbstractTableModel>

class LWPhonePreferencePane;

class LWPhoneFormatTableModel : public QAbstractTableModel {
public:
    explicit LWPhoneFormatTableModel(LWPhonePreferencePane* pane);

    static QString columnIdentifier(int column);
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
        const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
        const QModelIndex& parent) override;

private:
    LWPhonePreferencePane* _pane;
};
