// Reference designs: every package in tests/data/designs is opened and
// what the document made of it is compared with the dump beside it
// ("<name>.expected"). A new case is a new package and its dump; with
// SUITE_WRITE_REFERENCE set the dumps are written instead of compared.
#include "RBDocumentTestSupport.h"

#include "labelora/model/RBTextArea.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <map>

using namespace document_test;

namespace {

const QString DesignsFolder = QStringLiteral(SUITE_TEST_DATA_DIR "/designs");

// QString::arg writes a double with six significant digits by default, so a width of 98.90909 is
// dumped as 98.9091 and a smaller difference does not show.
QString rectText(const QRectF& rect)
{
    return QStringLiteral("{{%1, %2}, {%3, %4}}")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

// A picture path as the entry of the package it names, a bare name (with a
// UUID shown as "<uuid>") as it stands, any other path whole.
QString pathText(const QString& path, const QString& package)
{
    if (path.isEmpty())
        return QStringLiteral("none");
    // The slash is part of the test: for the package /d/a.quomlb the path /d/a.quomlb/p.png gives
    // "entry p.png", while /d/a.quomlb2/p.png is not mistaken for an entry.
    if (path.startsWith(package + QLatin1Char('/')))
        return QStringLiteral("entry ") + path.mid(package.size() + 1);
    if (QFileInfo(path).isRelative()) {
        // A UUID counts just at the start of the name, in capitals and followed by a dot. Masking
        // it lets a name that differs from run to run give the same dump, and the extension stays
        // readable.
        static const QRegularExpression uuid(QStringLiteral("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\."));
        return QStringLiteral("name ") + QString(path).replace(uuid, QStringLiteral("<uuid>."));
    }
    return QStringLiteral("outside ") + path;
}

QString graphicText(const RBGraphic& graphic, const QString& package)
{
    QString text = graphic.graphicType() + QLatin1Char(' ') + rectText(graphic.bounds());
    if (graphic.rotation() != 0)
        text += QStringLiteral(" rotation %1").arg(graphic.rotation());
    // The position in this array is the type number passed to imageFilePathOfType and imageOfType,
    // so the order has to follow those numbers.
    static const char* const kinds[] = { "fill", "object mask", "picture mask" };
    for (int type = 0; type < 3; ++type) {
        const QString path = graphic.imageFilePathOfType(type);
        if (!path.isEmpty())
            text += QStringLiteral(" %1 %2").arg(QLatin1String(kinds[type]), pathText(path, package));
        // Path and picture are reported apart: a path with no size after it means that the graphic
        // names a picture but holds none.
        if (!graphic.imageOfType(type).isNull())
            text += QStringLiteral(" %1 picture %2x%3")
                        .arg(QLatin1String(kinds[type]))
                        .arg(graphic.imageOfType(type).width())
                        .arg(graphic.imageOfType(type).height());
    }
    // Text comes from text areas alone, and contents() is tested before its string is asked for,
    // so an area without contents adds nothing.
    if (const auto* area = dynamic_cast<const RBTextArea*>(&graphic); area && area->contents())
        text += QStringLiteral(" text \"%1\"").arg(area->contents()->string());
    return text;
}

QString dumpOf(const RBDocument& document, const QString& package)
{
    QStringList lines;
    lines << QStringLiteral("pages: %1").arg(document.numPages());
    for (qint64 page = 0; page < document.numPages(); ++page) {
        lines << QStringLiteral("page %1").arg(page);
        const RBPage& layers = *document.graphicsOnPage(page);
        for (qsizetype layer = 0; layer < layers.size(); ++layer) {
            // The name is looked up by layer index without a page, so layer 1 shows the same name
            // under each page.
            lines << QStringLiteral("  layer %1 \"%2\"").arg(layer).arg(document.layerNameAtIndex(layer));
            for (const RBGraphicRef& graphic : layers[layer])
                lines << QStringLiteral("    ") + graphicText(*graphic, package);
        }
    }
    lines << QStringLiteral("layers: %1").arg(document.layerCount());
    lines << QStringLiteral("selected layer: %1").arg(document.selectedLayerIndex());
    lines << QStringLiteral("label repeat count: %1").arg(document.labelRepeatCount());
    lines << QStringLiteral("draws background colour: %1").arg(document.drawBackgroundColor() ? "yes" : "no");
    lines
        << QStringLiteral("prints background colour: %1").arg(document.printBackgroundColor() ? "yes" : "no");
    lines << QStringLiteral("shows events: %1, tasks: %2")
                 .arg(document.showEvents() ? "yes" : "no", document.showTasks() ? "yes" : "no");
    QString background = QStringLiteral("background: ") + pathText(document.backgroundImagePath(), package);
    if (!document.backgroundImage().isNull())
        background += QStringLiteral(" picture %1x%2")
                          .arg(document.backgroundImage().width())
                          .arg(document.backgroundImage().height());
    lines << background;
    lines << QStringLiteral("background scaling: %1").arg(document.backgroundImageScaling());
    lines << QStringLiteral("edited: %1").arg(document.isDocumentEdited() ? "yes" : "no");
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Every file of the package with its bytes, to see that opening leaves it alone.
std::map<QString, QByteArray> filesOf(const QString& package)
{
    std::map<QString, QByteArray> files;
    // Hidden and system entries count too, so a stray dot file is noticed. Folders are walked but
    // not listed, so an empty one leaves no trace in the map.
    QDirIterator it(package, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        // A file that cannot be read still gets an entry, so its appearing or vanishing between
        // two calls changes the map.
        files[it.filePath()] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
    }
    return files;
}

TEST(RBDesignReference, EveryReferenceDesignOpensAsItsDumpSays)
{
    // An unset variable and an empty one both mean compare; any other value, even 0, means write.
    const bool write = !qEnvironmentVariableIsEmpty("SUITE_WRITE_REFERENCE");
    QStringList packages = QDir(DesignsFolder).entryList({ QStringLiteral("*.quomlb") }, QDir::Dirs);
    // Without this a wrong folder would give an empty loop and a test that passes having compared
    // nothing.
    ASSERT_FALSE(packages.isEmpty());
    for (const QString& name : std::as_const(packages)) {
        SCOPED_TRACE(name.toStdString());
        const QString package = DesignsFolder + QLatin1Char('/') + name;
        const auto before = filesOf(package);
        QString dump;
        {
            // The document lives in this block so that it is destroyed before the files are read
            // again; whatever its destructor does to the package is then seen as well.
            RBDocument document;
            platform::Error error;
            if (document.initWithContentsOfFile(package, {}, &error)) {
                runPendingCalls();
                dump = dumpOf(document, package);
            } else {
                // A refusal is a result like any other and has its dump. The folder is masked in
                // the message so that the dump does not depend on where the sources lie.
                dump = QStringLiteral("does not open: ")
                    + error.localizedDescription().replace(DesignsFolder, QStringLiteral("<designs>"))
                    + QLatin1Char('\n');
            }
        }
        runPendingCalls();
        EXPECT_EQ(filesOf(package), before) << "opening changed the package";

        // completeBaseName drops just the last extension: a.b.quomlb has its dump in a.b.expected.
        const QString expectedPath = DesignsFolder + QLatin1Char('/') + QFileInfo(name).completeBaseName()
            + QStringLiteral(".expected");
        QFile expected(expectedPath);
        if (write) {
            ASSERT_TRUE(expected.open(QIODevice::WriteOnly));
            expected.write(dump.toUtf8());
            continue;
        }
        // An ASSERT ends the whole test, so a missing dump leaves the later designs unchecked,
        // while a dump that differs below lets the loop go on.
        ASSERT_TRUE(expected.open(QIODevice::ReadOnly)) << "no dump beside the design";
        EXPECT_EQ(dump.toStdString(), QString::fromUtf8(expected.readAll()).toStdString());
    }
}

} // namespace
