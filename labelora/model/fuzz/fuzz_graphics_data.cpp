// Reads graphics data as the pasteboard or a drag hands them over; any outcome
// but a crash is fine, and the graphics read must write themselves again.
#include "labelora/model/RBGraphic.h"
#include "labelora/model/RBGraphicsPasteboardData.h"

#include "platform/foundation/Log.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Barcodes draw their text, which needs the fonts of a GUI application.
    static int argc = 1;
    static char name[] = "fuzz_graphics_data";
    static char* argv[] = { name, nullptr };
    static const bool offscreen = qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(argc, argv);
    (void)offscreen;
    platform::setLogHandler([](platform::LogLevel, const QString&) {});
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const RBGraphicsList graphics = RBGraphicsPasteboardData::graphicsForData(bytes);
    const QByteArray again = graphics.isFlat ? RBGraphicsPasteboardData::dataForGraphics(graphics.graphics)
                                             : RBGraphicsPasteboardData::dataForGraphics(graphics.pages);
    if (again.isEmpty())
        __builtin_trap();
    return 0;
}
