// The vanish animation: centred on its point, drawn at first and empty at the
// end, gone by itself once the run loop has run it through.
#include "platform/appkit/VanishAnimation.h"
#include "platform/foundation/RunLoop.h"

#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

using platform::VanishAnimation;

namespace {

TEST(VanishAnimation, ShowsCentredOnThePointFadesAndGoesAway)
{
    const QPointer<VanishAnimation> puff = VanishAnimation::showAt(QPointF(300, 200));
    ASSERT_TRUE(puff);
    EXPECT_TRUE(puff->isVisible());
    EXPECT_EQ(QRectF(puff->geometry()).center(), QPointF(300, 200));
    EXPECT_TRUE(puff->windowFlags().testFlag(Qt::WindowTransparentForInput)) << "no click lands on it";

    puff->setProgress(0);
    const QImage first = puff->grab().toImage();
    EXPECT_GT(first.pixelColor(first.width() / 2, first.height() / 2).alpha(), 200);
    EXPECT_EQ(first.pixelColor(0, 0).alpha(), 0) << "the corners stay clear";
    puff->setProgress(1);
    const QImage last = puff->grab().toImage();
    EXPECT_EQ(last.pixelColor(last.width() / 2, last.height() / 2).alpha(), 0);

    EXPECT_TRUE(platform::runUntil([&] { return puff.isNull() || !puff->isVisible(); }, 5))
        << "the run loop plays it to its end";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(puff.isNull()) << "and it goes away by itself";
}

} // namespace
