/*
 * Checks that a callback runs on resizing, not on moving, and ends with its context.
 */
#include "platform/appkit/ResizeObserver.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ResizeObserver, CallsBackOnResizeWhileTheContextLives)
{
    QWidget widget;
    // Qt holds back the resize event of a hidden widget.
    widget.show();
    auto context = std::make_unique<QObject>();
    int calls = 0;
    platform::observeResize(&widget, context.get(), [&] { ++calls; });
    widget.resize(300, 200);
    EXPECT_EQ(calls, 1);
    widget.move(10, 10);
    EXPECT_EQ(calls, 1);
    context.reset();
    widget.resize(320, 200);
    EXPECT_EQ(calls, 1);
}

} // namespace
