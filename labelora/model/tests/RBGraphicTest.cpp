// The graphic object: defaults, undoable setters, change notices and copies.
#include "labelora/model/tests/RBGraphicTestSupport.h"

#include "labelora/model/LabeloraNotifications.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UndoManager.h"
#include "platform/graphics/Shadow.h"

#include <gmock/gmock.h>

using graphic_test::CountingDocument;
using graphic_test::TestShape;
using platform::Color;
using platform::ColorRef;

namespace {

// Text makes a failed comparison readable and lets rectangles serve as a state in the setter
// cases.
QString rectText(const QRectF& r)
{
    return QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A missing colour gets a text of its own, so that setting or undoing a null colour shows as a
// difference.
QString colorText(const ColorRef& color)
{
    return color ? color->description() : QStringLiteral("nil");
}

// Counts "RBGraphicDidChange" for one graphic.
struct ChangeCounter {
    // Its callback captures this, so a counter must stay where it was constructed and not be
    // copied or moved.
    platform::ScopedObserver observer;
    int changes = 0;
    explicit ChangeCounter(const RBGraphic* graphic)
    {
        // Giving the graphic as the object limits the count to its own notices; those of other
        // graphics pass by.
        observer.observe(RBGraphicDidChange, graphic, [this](const platform::Notification&) { ++changes; });
    }
};

class RBGraphicTest : public testing::Test {
protected:
    // Without a document the graphic has no undo manager, so this link is what makes its setters
    // undoable in the tests.
    RBGraphicTest()
    {
        graphic->setDocument(&doc.document);
    }
    platform::UndoManager& undo() { return *doc.document.undoManager(); }
    // Ends the undo step of this turn.
    void endStep() { undo().closeAutomaticGroup(); }

    // Declared before the graphic and so destroyed after it: the graphic is given a plain pointer
    // to this document.
    CountingDocument doc;
    std::shared_ptr<TestShape> graphic = std::make_shared<TestShape>();
};

TEST_F(RBGraphicTest, NewGraphicHasTheDefaults)
{
    // A plain base object without a document, unlike the fixture's graphic, so nothing but the
    // constructor has touched it.
    const RBGraphic g;
    EXPECT_EQ(rectText(g.bounds()), "0 0 1 1");
    EXPECT_EQ(g.fillType(), 0);
    EXPECT_TRUE(g.fillColor()->isEqual(*Color::blackColor()));
    EXPECT_TRUE(g.fillColor1()->isEqual(*Color::whiteColor()));
    EXPECT_TRUE(g.strokeColor()->isEqual(*Color::blackColor()));
    EXPECT_TRUE(g.drawsStroke());
    EXPECT_EQ(g.strokeLineWidth(), 1.0);
    EXPECT_EQ(g.graphicAlpha(), 1.0);
    EXPECT_EQ(g.zoomFactor(), 1.0);
    EXPECT_EQ(g.gradientCenter(), 1.0);
    EXPECT_EQ(g.gradientCenterSize(), 0.01);  // 0 is stored
    EXPECT_EQ(g.fillImageScaling(), 2);
    EXPECT_EQ(g.fillImageTransparency(), 1.0);
    // Fill and stroke colours are compared by value above, as their getters work in the opacity.
    // The placeholder colours must be the shared colour objects themselves.
    EXPECT_TRUE(Color::isSameObject(g.placeholderColor(), Color::whiteColor()));
    EXPECT_TRUE(Color::isSameObject(g.placeholderLabelColor(), Color::darkGrayColor()));
    qint64 height = 0, radius = 0, azimuth = 0;
    double alpha = 0;
    ColorRef shadowColor;
    // The type is the return value, the rest comes through the pointers. Type 0 means no shadow
    // object exists, although height, radius, azimuth and alpha already have their defaults.
    EXPECT_EQ(g.shadowInfo(&height, &radius, &azimuth, &alpha, &shadowColor), 0);
    EXPECT_EQ(height, 3);
    EXPECT_EQ(radius, 3);
    EXPECT_EQ(azimuth, 90);
    EXPECT_EQ(alpha, 0.25);
    EXPECT_TRUE(Color::isSameObject(shadowColor, Color::blackColor()));
    EXPECT_EQ(g.shadow(), nullptr);
    EXPECT_EQ(g.knobMask(), 0xFFu);
    EXPECT_EQ(g.document(), nullptr);
    EXPECT_EQ(g.undoManager(), nullptr);
    EXPECT_FALSE(g.isTextBox() || g.isShape() || g.isShapeWithText());
    EXPECT_EQ(g.graphicType(), "RBGraphic");
}

// One undoable change: what it sets, and the state it shows.
struct SetterCase {
    const char* name;
    // The change may touch more than the property it is named after; state then has to show the
    // side effects too.
    std::function<void(RBGraphic&)> change;
    // Must give different texts before and after the change, or the test stops at its
    // precondition.
    std::function<QString(const RBGraphic&)> state;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SetterCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const SetterCase& c, std::ostream* os)
{
    *os << c.name;
}

// One shared object, because the setters compare colours by identity. It stands before the table
// that uses it.
const ColorRef kRed = Color::colorWithCalibratedRed(1, 0, 0, 1);

// Some rows cover a side effect. A null stroke colour and a negative line width also switch the
// stroke off, so their state adds drawsStroke and undo has to restore both values. A new undoable
// setter gets its test by adding a row here.
const SetterCase kSetterCases[] = {
    {"fillType", [](RBGraphic& g) { g.setFillType(2); }, [](const RBGraphic& g) { return QString::number(g.fillType()); }},
    {"fillColor", [](RBGraphic& g) { g.setFillColor(kRed); }, [](const RBGraphic& g) { return colorText(g.fillColor()); }},
    {"fillColor1", [](RBGraphic& g) { g.setFillColor1(kRed); }, [](const RBGraphic& g) { return colorText(g.fillColor1()); }},
    {"drawsStroke", [](RBGraphic& g) { g.setDrawsStroke(false); },
     [](const RBGraphic& g) { return QString::number(g.drawsStroke()); }},
    {"strokeColor", [](RBGraphic& g) { g.setStrokeColor(nullptr); },
     [](const RBGraphic& g) { return colorText(g.strokeColor()) + QString::number(g.drawsStroke()); }},
    {"strokeLineWidth", [](RBGraphic& g) { g.setStrokeLineWidth(-2); },
     [](const RBGraphic& g) { return QString::number(g.strokeLineWidth()) + QString::number(g.drawsStroke()); }},
    {"lineDash", [](RBGraphic& g) { g.setLineDash({3, 1, 2, 4}, 2); },
     [](const RBGraphic& g) {
         // The setter stores four lengths and a count separately, so the text shows both; a count
         // that undo forgot would not appear in the lengths.
         const auto p = g.getLineDashPattern();
         return QStringLiteral("%1 %2 %3 %4 / %5").arg(p[0]).arg(p[1]).arg(p[2]).arg(p[3]).arg(g.lineDashCount());
     }},
    {"graphicAlpha", [](RBGraphic& g) { g.setGraphicAlpha(0.5); },
     [](const RBGraphic& g) { return QString::number(g.graphicAlpha()); }},
    {"rotation", [](RBGraphic& g) { g.setRotation(30); }, [](const RBGraphic& g) { return QString::number(g.rotation()); }},
    {"groupRotation", [](RBGraphic& g) { g.setGroupRotation(15); },
     [](const RBGraphic& g) { return QString::number(g.groupRotation()); }},
    {"flippedHorizontally", [](RBGraphic& g) { g.flipHorizontally(); },
     [](const RBGraphic& g) { return QString::number(g.flippedHorizontally()); }},
    {"flippedVertically", [](RBGraphic& g) { g.setFlippedVertically(true); },
     [](const RBGraphic& g) { return QString::number(g.flippedVertically()); }},
    {"gradientAngle", [](RBGraphic& g) { g.setGradientAngle(45); },
     [](const RBGraphic& g) { return QString::number(g.gradientAngle()); }},
    {"gradientCenter", [](RBGraphic& g) { g.setGradientCenter(0.25); },
     [](const RBGraphic& g) { return QString::number(g.gradientCenter()); }},
    {"gradientCenterSize", [](RBGraphic& g) { g.setGradientCenterSize(0.3); },
     [](const RBGraphic& g) { return QString::number(g.gradientCenterSize()); }},
    {"locked", [](RBGraphic& g) { g.setLocked(true); }, [](const RBGraphic& g) { return QString::number(g.locked()); }},
    {"isGrouped", [](RBGraphic& g) { g.setIsGrouped(true); }, [](const RBGraphic& g) { return QString::number(g.isGrouped()); }},
    {"groupedChildrenCount", [](RBGraphic& g) { g.setGroupedChildrenCount(3); },
     [](const RBGraphic& g) { return QString::number(g.groupedChildrenCount()); }},
    {"groupBounds", [](RBGraphic& g) { g.setGroupBounds({5, 6, 70, 80}); },
     [](const RBGraphic& g) { return rectText(g.groupBounds()); }},
    {"constrainProportions", [](RBGraphic& g) { g.setConstrainProportions(true); },
     [](const RBGraphic& g) { return QString::number(g.constrainProportions()); }},
    {"isPlaceholder", [](RBGraphic& g) { g.setIsPlaceholder(true); },
     [](const RBGraphic& g) { return QString::number(g.isPlaceholder()); }},
    {"drawPlaceholderText", [](RBGraphic& g) { g.setDrawPlaceholderText(true); },
     [](const RBGraphic& g) { return QString::number(g.drawsPlaceholderText()); }},
    {"placeholderLabel", [](RBGraphic& g) { g.setPlaceholderLabel(QStringLiteral("Logo")); },
     [](const RBGraphic& g) { return g.placeholderLabel().isNull() ? QStringLiteral("nil") : g.placeholderLabel(); }},
    {"placeholderLabelPosition", [](RBGraphic& g) { g.setPlaceholderLabelPosition(6); },
     [](const RBGraphic& g) { return QString::number(g.placeholderLabelPosition()); }},
    {"placeholderLabelIsVertical", [](RBGraphic& g) { g.setPlaceholderLabelIsVertical(true); },
     [](const RBGraphic& g) { return QString::number(g.placeholderLabelIsVertical()); }},
    {"placeholderTypeString", [](RBGraphic& g) { g.setPlaceholderTypeString(QStringLiteral("Logo")); },
     [](const RBGraphic& g) { return g.placeholderTypeString(); }},
    {"hidePlaceholderOutline", [](RBGraphic& g) { g.setHidePlaceholderOutline(true); },
     [](const RBGraphic& g) { return QString::number(g.hidePlaceholderOutline()); }},
    {"placeholderColor", [](RBGraphic& g) { g.setPlaceholderColor(kRed); },
     [](const RBGraphic& g) { return colorText(g.placeholderColor()); }},
    {"placeholderPatternIndex", [](RBGraphic& g) { g.setPlaceholderPatternIndex(4); },
     [](const RBGraphic& g) { return QString::number(g.placeholderPatternIndex()); }},
    {"placeholderLabelColor", [](RBGraphic& g) { g.setPlaceholderLabelColor(kRed); },
     [](const RBGraphic& g) { return colorText(g.placeholderLabelColor()); }},
    {"effectLocationKnobType", [](RBGraphic& g) { g.setEffectLocationKnobType(2, 3); },
     [](const RBGraphic& g) {
         // Both numbers are set by one call and have to come back together.
         return QStringLiteral("%1/%2").arg(g.effectLocationKnobType()).arg(g.effectIndexForEffectKnob());
     }},
    {"shadowInfo", [](RBGraphic& g) { g.setShadowInfo(1, 5, 7, 45, 0.5, kRed); },
     [](const RBGraphic& g) {
         qint64 h, r, a;
         double alpha;
         ColorRef color;
         // The variables above may stay uninitialised because the getter writes through each
         // pointer it is given here.
         const qint64 type = g.shadowInfo(&h, &r, &a, &alpha, &color);
         return QStringLiteral("%1 %2 %3 %4 %5 %6").arg(type).arg(h).arg(r).arg(a).arg(alpha).arg(colorText(color));
     }},
    {"bounds", [](RBGraphic& g) { g.setBounds({10, 10, 0, 5}); }, [](const RBGraphic& g) { return rectText(g.bounds()); }},
    {"moveBy", [](RBGraphic& g) { g.moveBy({3, 4}); }, [](const RBGraphic& g) { return rectText(g.bounds()); }},
    {"makeNaturalSize", [](RBGraphic& g) { g.makeNaturalSize(); }, [](const RBGraphic& g) { return rectText(g.bounds()); }},
    {"width", [](RBGraphic& g) { g.setWidth(12); }, [](const RBGraphic& g) { return rectText(g.bounds()); }},
    {"yPosition", [](RBGraphic& g) { g.setYPosition(-8); }, [](const RBGraphic& g) { return rectText(g.bounds()); }},
};

// Uses WithParamInterface and not TestWithParam, since RBGraphicTest already derives from
// testing::Test and a second such base would be ambiguous.
class RBGraphicSetterTest : public RBGraphicTest, public testing::WithParamInterface<SetterCase> {};

TEST_P(RBGraphicSetterTest, UndoRestoresTheEarlierValueAndRedoTheNewOne)
{
    // Moves the graphic off its default frame without registering undo. The state is read after
    // this call and one undo must return to it, so a registered step here would break the bounds
    // cases.
    graphic->setBoundsNoOtherChanges({20, 30, 40, 50});
    const QString before = GetParam().state(*graphic);
    GetParam().change(*graphic);
    const QString after = GetParam().state(*graphic);
    // A change that does nothing would pass the undo and redo checks without testing them.
    ASSERT_NE(before, after);
    // Closes the group the setter opened, so that the undo below has a finished step to take back.
    endStep();

    ASSERT_TRUE(undo().undo());
    EXPECT_EQ(GetParam().state(*graphic), before);
    ASSERT_TRUE(undo().redo());
    EXPECT_EQ(GetParam().state(*graphic), after);
}

// The case name ends up in the test's name, so the names in the table must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Setters, RBGraphicSetterTest, testing::ValuesIn(kSetterCases),
                         [](const testing::TestParamInfo<SetterCase>& info) { return std::string(info.param.name); });

TEST_F(RBGraphicTest, SettingTheStoredValueRegistersNothingAndPostsNothing)
{
    // A new graphic reads as 0.01 but stores 0, so the value is set once here to make the later
    // call a true repeat.
    graphic->setGradientCenterSize(0.01);
    graphic->setLocked(true);
    graphic->setPlaceholderLabel(QStringLiteral("Logo"));
    // The preparation above registered undo steps and caused redraws. Both are cleared, and the
    // counter is created only afterwards, so the final checks see nothing but the repeated
    // settings.
    undo().removeAllActions();
    doc.redraws = 0;
    const ChangeCounter counter(graphic.get());

    const ColorRef fill = Color::blackColor();  // the colour a new graphic holds
    // 8 is 1000 in binary, so its low three bits are 0, the type already stored.
    graphic->setFillType(8);                    // only the low three bits count
    graphic->setFillColor(fill);
    graphic->setFillColor1(Color::whiteColor());
    graphic->setDrawsStroke(true);
    graphic->setStrokeLineWidth(1);
    graphic->setLineDash({0, 0, 0, 0}, 0);
    graphic->setRotation(0);
    graphic->setGroupRotation(0);
    graphic->setFlippedHorizontally(false);
    graphic->setFlippedVertically(false);
    graphic->setGradientAngle(0);
    graphic->setGradientCenter(1);
    graphic->setGradientCenterSize(0.004);  // raised to the stored 0.01
    graphic->setLocked(true);
    graphic->setIsGrouped(false);
    graphic->setConstrainProportions(false);
    graphic->setIsPlaceholder(false);
    graphic->setPlaceholderLabel(QStringLiteral("Logo"));
    // A real change of bounds gives two notices, one before and one after; an equal frame must
    // give neither.
    graphic->setBounds(graphic->bounds());
    graphic->setGroupBounds(graphic->groupBounds());

    EXPECT_FALSE(undo().canUndo());
    EXPECT_EQ(counter.changes, 0);
    EXPECT_EQ(doc.redraws, 0);
}

TEST_F(RBGraphicTest, ColoursAreComparedAsObjects)
{
    // The getter would return an equal colour before and after, so only the registered undo step
    // shows that the setter took this as a change.
    graphic->setFillColor(Color::colorWithCalibratedRed(0, 0, 0, 1));  // equal to black, another object
    EXPECT_TRUE(undo().canUndo());
}

TEST_F(RBGraphicTest, AnEmptyLabelIsNotTheMissingLabel)
{
    // QString's == treats a null and an empty string as equal, so the setter has to look at isNull
    // as well to notice this change.
    graphic->setPlaceholderLabel(QStringLiteral(""));
    EXPECT_TRUE(undo().canUndo());
    EXPECT_FALSE(graphic->placeholderLabel().isNull());
}

TEST_F(RBGraphicTest, StrokeColourDecidesWhetherTheStrokeIsDrawn)
{
    // A null colour switches the stroke off and a colour switches it on, so setDrawsStroke need
    // not be called along with it.
    graphic->setStrokeColor(nullptr);
    EXPECT_FALSE(graphic->drawsStroke());
    EXPECT_EQ(graphic->strokeColor(), nullptr);
    graphic->setStrokeColor(Color::blackColor());
    EXPECT_TRUE(graphic->drawsStroke());

    // The same colour object again still turns the stroke back on.
    graphic->setDrawsStroke(false);
    undo().removeAllActions();
    // An early return for an unchanged colour would leave the stroke off here, so the setter must
    // look at drawsStroke too.
    graphic->setStrokeColor(Color::blackColor());
    EXPECT_TRUE(graphic->drawsStroke());
}

TEST_F(RBGraphicTest, NegativeStrokeWidthStoresZeroAndTurnsTheStrokeOff)
{
    graphic->setStrokeLineWidth(-2);
    EXPECT_EQ(graphic->strokeLineWidth(), 0);
    EXPECT_FALSE(graphic->drawsStroke());
    // Comparisons with NaN are false, so a plain test for a width below zero would let it through
    // and store it.
    graphic->setStrokeLineWidth(std::nan(""));
    EXPECT_EQ(graphic->strokeLineWidth(), 0);
}

TEST_F(RBGraphicTest, NarrowerStrokeRedrawsTheWiderAreaFirst)
{
    graphic->setStrokeLineWidth(4);
    EXPECT_EQ(doc.redraws, 1);
    // Going from 1 to 4 took one redraw. Going from 4 to 2 takes two, 1 + 2 = 3 in total: the old,
    // wider area has to be redrawn as well, or the outer edge of the old stroke would stay on
    // screen.
    graphic->setStrokeLineWidth(2);
    EXPECT_EQ(doc.redraws, 3);
}

TEST_F(RBGraphicTest, ColourGettersIncludeTheOpacity)
{
    graphic->setFillColor(Color::colorWithCalibratedRed(1, 0, 0, 0.8));
    graphic->setGraphicAlpha(0.5);
    // The colour's own alpha times the graphic's: 0.8 x 0.5 = 0.4. The black stroke has alpha 1
    // and gives 0.5.
    EXPECT_DOUBLE_EQ(graphic->fillColor()->alphaComponent(), 0.4);
    EXPECT_DOUBLE_EQ(graphic->strokeColor()->alphaComponent(), 0.5);
    graphic->setGraphicAlpha(1);
    // Back at full opacity the original 0.8 returns, so the opacity is worked in on reading and
    // does not alter the stored colour.
    EXPECT_DOUBLE_EQ(graphic->fillColor()->alphaComponent(), 0.8);
}

TEST_F(RBGraphicTest, GradientCenterSizeIsAtLeastOneHundredth)
{
    // The getter gives 0.01 both before and after this call. The undo step is still registered,
    // because the 0 is raised to 0.01 first and then differs from the stored 0.
    graphic->setGradientCenterSize(0);
    EXPECT_EQ(graphic->gradientCenterSize(), 0.01);
    EXPECT_TRUE(undo().canUndo());
}

TEST_F(RBGraphicTest, DashDrawingLengthsFollowTheStrokeWidth)
{
    graphic->setStrokeLineWidth(2);
    graphic->setLineDash({3, 1, 5, 7}, 2);
    const auto lengths = graphic->getLineDashPatternForDrawing();
    // Dash lengths are stored as multiples of the stroke width: at width 2, 3 becomes 6 and 7
    // becomes 14. All four are scaled, whatever the count says.
    EXPECT_THAT(lengths, testing::ElementsAre(6, 2, 10, 14));

    platform::BezierPath path;
    graphic->applyLineDashForDrawing(path);
    // Only the first two lengths reach the path, since the count is 2.
    EXPECT_THAT(path.lineDashPattern(), testing::ElementsAre(6, 2));
    // A count from a damaged file uses at most the four stored lengths.
    graphic->setLineDash({1, 1, 1, 1}, 99);
    graphic->applyLineDashForDrawing(path);
    // The path is used a second time, so 4 also shows that a new pattern replaces the old one and
    // is not added to it.
    EXPECT_EQ(path.lineDashPattern().size(), 4u);
}

TEST_F(RBGraphicTest, UngroupingFoldsTheGroupRotationIntoTheRotation)
{
    graphic->setIsGrouped(true);
    graphic->setRotation(10);
    graphic->setGroupRotation(30);
    // Ends the step of the preparation, so the undo below takes back the ungrouping alone.
    endStep();
    graphic->setIsGrouped(false);
    // 10 + 30 = 40. The graphic keeps the angle it was seen at, and the group's share is cleared
    // so that it does not count twice.
    EXPECT_EQ(graphic->rotation(), 40);
    EXPECT_EQ(graphic->groupRotation(), 0);
    endStep();
    // Ungrouping changes the rotation, the group rotation and the grouped flag. One undo must
    // bring back all three, or the graphic would appear at another angle.
    undo().undo();
    EXPECT_EQ(graphic->rotation(), 10);
    EXPECT_EQ(graphic->groupRotation(), 30);
    EXPECT_TRUE(graphic->isGrouped());
}

TEST_F(RBGraphicTest, BecomingAPlaceholderRemembersTheProportions)
{
    // The frame is set first because the ratio is taken at the moment the graphic becomes a
    // placeholder: 60 / 40 = 1.5.
    graphic->setBounds({0, 0, 60, 40});
    graphic->setIsPlaceholder(true);
    EXPECT_DOUBLE_EQ(graphic->placeholderSizeRatio(), 1.5);
}

TEST_F(RBGraphicTest, DidChangeRedrawsAndNotifies)
{
    const ChangeCounter counter(graphic.get());
    std::vector<const void*> objects;
    platform::ScopedObserver observer;
    // With null as the object the observer hears this notice from any sender, so the list proves
    // that the graphic itself posted it, and only once.
    observer.observe(RBGraphicDidChange, nullptr, [&](const platform::Notification& n) { objects.push_back(n.object); });

    graphic->setRotation(5);
    EXPECT_EQ(counter.changes, 1);
    EXPECT_EQ(doc.redraws, 1);
    EXPECT_THAT(objects, testing::ElementsAre(graphic.get()));

    // Refreshing redraws without a notice.
    graphic->refreshGraphic(true);
    EXPECT_EQ(doc.redraws, 2);
    EXPECT_EQ(counter.changes, 1);
}

TEST_F(RBGraphicTest, WithoutDocumentChangesAreFreeButStillNotified)
{
    // Its undoManager is null, so the setters have to work without a manager while still posting
    // their notices.
    const auto loose = std::make_shared<TestShape>();
    const ChangeCounter counter(loose.get());
    loose->setFillType(1);
    loose->setBounds({1, 2, 3, 4});
    EXPECT_EQ(loose->undoManager(), nullptr);
    // One notice comes from the fill type and two from the bounds.
    EXPECT_EQ(counter.changes, 3);  // the bounds notify before and after
}

TEST_F(RBGraphicTest, UndoOfAGraphicThatIsGoneDoesNothing)
{
    auto shortLived = std::make_shared<TestShape>();
    shortLived->setDocument(&doc.document);
    shortLived->setRotation(12);
    endStep();
    // Drops the test's only reference to the shape while its undo step is still on the stack. The
    // step may neither touch the shape nor fail: undo still returns true because there was a step
    // to take back.
    shortLived.reset();
    EXPECT_TRUE(undo().undo());
}

TEST_F(RBGraphicTest, CopyKeepsTheSettingsAndRegistersNoUndo)
{
    // The settings differ from the defaults, so a value the copy failed to take over would show up
    // as its default below.
    graphic->setBounds({10, 20, 30, 40});
    graphic->setFillColor(kRed);
    graphic->setFillType(3);
    graphic->setStrokeLineWidth(2.5);
    graphic->setLineDash({2, 1, 0, 0}, 2);
    graphic->setRotation(20);
    graphic->setShadowInfo(1, 4, 6, 180, 0.5, kRed);
    graphic->setGradientAngle(135);
    graphic->setIsGrouped(true);
    graphic->setGroupBounds({0, 0, 100, 100});
    graphic->setPlaceholderLabel(QStringLiteral("Photo of me"));
    graphic->setZoomFactor(2);
    graphic->setIsDragTarget(true);
    endStep();
    // Starts from an empty undo stack, so that canUndo after copying shows whether the copy itself
    // registered anything.
    undo().removeAllActions();

    const std::shared_ptr<RBGraphic> copy = graphic->copy();
    // The copy comes back as a pointer to the base class; the type name shows that it is still a
    // TestShape and was not reduced to an RBGraphic.
    EXPECT_EQ(copy->graphicType(), "TestShape");
    // A copy belongs to no document until it is given one, which is why changing it later
    // registers no undo in the original's document.
    EXPECT_EQ(copy->document(), nullptr);
    EXPECT_FALSE(undo().canUndo());
    EXPECT_EQ(rectText(copy->bounds()), "10 20 30 40");
    EXPECT_TRUE(copy->fillColor()->isEqual(*kRed));
    EXPECT_EQ(copy->fillType(), 3);
    EXPECT_EQ(copy->strokeLineWidth(), 2.5);
    EXPECT_EQ(copy->lineDashCount(), 2);
    EXPECT_EQ(copy->rotation(), 20);
    EXPECT_EQ(copy->shadowType(), 1);
    EXPECT_EQ(copy->gradientAngle(), 135);
    EXPECT_TRUE(copy->isGrouped());
    EXPECT_EQ(rectText(copy->groupBounds()), "0 0 100 100");
    EXPECT_EQ(copy->placeholderLabel(), "Photo of me");
    // The zoom has to be copied along with the shadow settings, as the shadow's offset depends on
    // both.
    EXPECT_EQ(copy->zoomFactor(), 2);
    // The shadow of the copy is in proportion to its zoom, as the original's.
    EXPECT_EQ(copy->shadow()->shadowOffset(), graphic->shadow()->shadowOffset());

    copy->setRotation(99);
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(RBGraphicTest, ShadowSettings)
{
    graphic->setShadowInfo(1, 3, 4, 450, 0.25, nullptr);
    qint64 h, r, a;
    double alpha;
    graphic->shadowInfo(&h, &r, &a, &alpha);
    // Angles are brought into one turn: 450 - 360 = 90.
    EXPECT_EQ(a, 90);
    ASSERT_NE(graphic->shadow(), nullptr);
    // 3.14159 is not the full pi, so the cosine is not exactly 0.
    EXPECT_NEAR(graphic->shadow()->shadowOffset().width(), -0.000004, 0.000001);
    // The offset is minus the height times the cosine and the sine of the azimuth. At 90 degrees
    // the whole height of 3 goes into the vertical part.
    EXPECT_NEAR(graphic->shadow()->shadowOffset().height(), -3, 1e-9);
    EXPECT_EQ(graphic->shadow()->shadowBlurRadius(), 4);
    // The alpha setting counts as transparency here: 0.25 gives the shadow colour an alpha of 1 -
    // 0.25 = 0.75.
    EXPECT_NEAR(graphic->shadow()->shadowColor().alphaF(), 0.75, 0.01);

    // -1 keeps a value.
    graphic->setShadowInfo(-1, -1, -1, 0, -1, nullptr);
    // The call above kept type, height, radius and alpha, but its azimuth of 0 is a real value and
    // replaces the 90.
    graphic->shadowInfo(&h, &r, &a, &alpha);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(alpha, 0.25);
    // At 0 degrees the cosine is 1 and the sine 0, so the height of 3 has moved entirely into the
    // horizontal part.
    EXPECT_NEAR(graphic->shadow()->shadowOffset().width(), -3, 1e-12);
    EXPECT_NEAR(graphic->shadow()->shadowOffset().height(), 0, 1e-12);
    graphic->setShadowInfo(-1, -1, -1, -1, -1, nullptr);
    // For the azimuth too, -1 must be recognised before the angle is brought into one turn, or it
    // would end up as 359. Results that are not needed may be passed as null.
    graphic->shadowInfo(nullptr, nullptr, &a, nullptr);
    EXPECT_EQ(a, 0);
}

TEST_F(RBGraphicTest, ZoomRescalesTheShadow)
{
    graphic->setShadowInfo(1, 3, 4, 0, 0.25, nullptr);
    endStep();
    // Clears the step of the shadow settings, and the counter starts after it, so the checks below
    // see only the zoom.
    undo().removeAllActions();
    const ChangeCounter counter(graphic.get());
    graphic->setZoomFactor(2);
    // Offset and blur grow with the zoom: 3 x 2 = 6 and 4 x 2 = 8.
    EXPECT_NEAR(graphic->shadow()->shadowOffset().width(), -6, 1e-12);
    EXPECT_EQ(graphic->shadow()->shadowBlurRadius(), 8);
    // Zoom belongs to the view of the graphic, not its content, so it neither registers undo nor
    // posts a change notice.
    EXPECT_FALSE(undo().canUndo());
    EXPECT_EQ(counter.changes, 0);
    // New settings are made at the zoom in force.
    graphic->setShadowInfo(1, 1, 1, 0, -1, nullptr);
    // The new height of 1 is multiplied by the zoom of 2 at once, without another call to
    // setZoomFactor.
    EXPECT_NEAR(graphic->shadow()->shadowOffset().width(), -2, 1e-12);
}

}  // namespace
