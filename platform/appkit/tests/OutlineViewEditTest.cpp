/*
 * Edits a row through the outline's Qt model while the data source answers the edit by replacing
 * all its items and reloading the outline. The edit goes from setData on the model to
 * setObjectValue on the source, which calls reloadData before it returns. The model must then not
 * touch the row it was editing, because its item no longer exists.
 */
#include "platform/appkit/OutlineView.h"

#include <QAbstractItemModel>

#include <gtest/gtest.h>

namespace {

// Two rows whose titles are stored through the data source, which rebuilds
// its items (and reloads the outline) whenever a title changes.
struct ReloadingTitles : platform::OutlineViewDataSource {
    int numberOfChildrenOfItem(platform::OutlineView*, platform::OutlineItem item) override
    {
        // Any non-null item is a leaf, so the list is flat.
        return item ? 0 : int(items.size());
    }
    platform::OutlineItem child(platform::OutlineView*, int index, platform::OutlineItem) override
    {
        return items.at(size_t(index)).get();
    }
    bool isItemExpandable(platform::OutlineView*, platform::OutlineItem) override { return false; }
    QVariant objectValue(platform::OutlineView*, platform::TableColumn*, platform::OutlineItem item) override
    {
        return *static_cast<const QString*>(item);
    }
    void setObjectValue(platform::OutlineView* outline, const QVariant& value, platform::TableColumn*,
        platform::OutlineItem item) override
    {
        QStringList titles;
        // The edited item is found by address, so two rows with equal titles would still be told
        // apart. The texts are copied out before the old strings are given up.
        for (const auto& title : items)
            titles.append(title.get() == item ? value.toString() : *title);
        // The old items stay valid until the outline has reloaded.
        const std::vector<std::unique_ptr<QString>> previous = std::move(items);
        items.clear();
        for (const QString& title : titles)
            items.push_back(std::make_unique<QString>(title));
        // Runs inside the outline's own call to store the value. The old strings are freed when
        // this function returns, by which time the outline has to have taken the new ones.
        outline->reloadData();
    }
    std::vector<std::unique_ptr<QString>> items;
};

} // namespace

TEST(OutlineViewEdit, aDataSourceThatReloadsWhileStoringAnEditLeavesTheOutlineSound)
{
    ReloadingTitles titles;
    titles.items.push_back(std::make_unique<QString>(QStringLiteral("Work")));
    titles.items.push_back(std::make_unique<QString>(QStringLiteral("Home")));
    platform::OutlineView outline;
    outline.addTableColumn(std::make_unique<platform::TableColumn>(QStringLiteral("title")));
    outline.setDataSource(&titles);
    outline.reloadData();
    QAbstractItemModel* model = outline.model();
    ASSERT_EQ(model->rowCount(), 2);
    int changed = 0;
    // Connected after the first load, so the count covers just the edit.
    QObject::connect(model, &QAbstractItemModel::dataChanged, [&changed] { ++changed; });
    EXPECT_TRUE(model->setData(model->index(0, 0), QStringLiteral("Office"), Qt::EditRole));
    EXPECT_EQ(changed, 0) << "the edited row went with the reload";
    // The index is made anew because the reload makes earlier ones stale.
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("Office"));
    EXPECT_EQ(model->index(1, 0).data().toString(), QStringLiteral("Home"));
}
