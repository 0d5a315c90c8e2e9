// Writes the sample kits into the folder given, replacing older copies.
#include "vellumark-gui/samples/YTSampleKits.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: vellumark_samples <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (const YTSampleKitSpec& kit : labeloraSampleKits()) {
        const QString path = folder + QLatin1Char('/') + kit.name + QStringLiteral(".vellumark");
        // writeSampleKit needs a path where nothing exists, so an older package goes first; on a
        // first run the removal finds nothing.
        QDir(path).removeRecursively();
        platform::Error error;
        // The first failure ends the run, so kits already written stay in the folder and later
        // ones are not reached.
        if (!writeSampleKit(kit, path, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error.localizedDescription()));
            return 1;
        }
    }
    return 0;
}
