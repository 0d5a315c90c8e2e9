// The drawing copies of a page's text boxes: a copy no label holds any more
// is filled in again with the box's size and the next text, while the page
// is drawn; a held one, a box of another kind or a copy after the page gets
// a new copy.
#include "labelora/output/RBDrawingCopies.h"

#include "labelora/model/RBTextArea.h"

#include "platform/text/TextStorage.h"

#include <gtest/gtest.h>

using platform::AttributedString;

namespace {

std::shared_ptr<RBTextArea> box(const QRectF& bounds)
{
    auto area = std::make_shared<RBTextArea>();
    area->setBounds(bounds);
    area->setContents(AttributedString(QStringLiteral("Name")));
    return area;
}

} // namespace

TEST(RBDrawingCopiesTest, AFreeCopyIsFilledInAgainWithTheBoxsSizeAndText)
{
    RBDrawingCopies copies;
    const auto design = box(QRectF(10, 10, 100, 20));
    copies.startPage();
    std::shared_ptr<RBTextArea> first = copies.copyHolding(design, AttributedString(QStringLiteral("Ann")));
    RBTextArea* const made = first.get();
    ASSERT_NE(made, design.get());
    // The renderer widened the copy for its text and moved the design's box for the next label.
    first->setBoundsNoOtherChanges(QRectF(10, 10, 300, 20));
    first.reset();
    design->moveBy(QPointF(0, 5));
    design->setPostnetBarcodeWidth(12);

    const std::shared_ptr<RBTextArea> second
        = copies.copyHolding(design, AttributedString(QStringLiteral("Bo")));
    EXPECT_EQ(second.get(), made);
    EXPECT_EQ(second->bounds(), design->bounds());
    EXPECT_EQ(second->postnetBarcodeWidth(), 12);
    EXPECT_EQ(second->contents()->string(), QStringLiteral("Bo"));
    EXPECT_EQ(design->contents()->string(), QStringLiteral("Name"));
}

TEST(RBDrawingCopiesTest, AHeldCopyGetsANewOneAndOnlyPlainBoxesAreKeptUntilThePageEnds)
{
    RBDrawingCopies copies;
    const auto design = box(QRectF(0, 0, 80, 20));
    copies.startPage();
    const std::shared_ptr<RBTextArea> held
        = copies.copyHolding(design, AttributedString(QStringLiteral("A")));
    const std::shared_ptr<RBTextArea> other
        = copies.copyHolding(design, AttributedString(QStringLiteral("B")));
    EXPECT_NE(other.get(), held.get());
    EXPECT_EQ(held->contents()->string(), QStringLiteral("A"));
    EXPECT_EQ(other->contents()->string(), QStringLiteral("B"));

    const auto curved = box(QRectF(0, 0, 80, 80));
    curved->setIsCurved(true);
    const std::weak_ptr<RBTextArea> curvedCopy
        = copies.copyHolding(curved, AttributedString(QStringLiteral("C")));
    EXPECT_TRUE(curvedCopy.expired());

    // A plain box's copy is kept while the page lasts and goes with it.
    const auto plain = box(QRectF(0, 30, 80, 20));
    const std::weak_ptr<RBTextArea> plainCopy
        = copies.copyHolding(plain, AttributedString(QStringLiteral("D")));
    EXPECT_FALSE(plainCopy.expired());
    copies.endPage();
    EXPECT_TRUE(plainCopy.expired());
    const std::weak_ptr<RBTextArea> afterPage
        = copies.copyHolding(plain, AttributedString(QStringLiteral("E")));
    EXPECT_TRUE(afterPage.expired());
}
