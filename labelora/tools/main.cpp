// Builds the card-stock catalogue: reads gLabels' template files, keeps the
// sheets that pass the checks, and writes one XML property list per project
// folder, maker and paper system, with a report of what was dropped and why.
//
//   labelora-card-stocks <template folder> <output "Card Stocks" folder> <report file>
#include "CardStockSheets.h"
#include "GlabelsTemplates.h"
#include "PublishedGeometry.h"
#include "StandardCardStocks.h"

#include "platform/foundation/PropertyList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: labelora-card-stocks <template folder> <output folder> <report file>\n");
        return 2;
    }
    const QString templateFolder = args[1];
    const QDir output(args[2]);

    QList<GlabelsTemplate> templates;
    QStringList unreadable;
    // Sorting by name fixes the order in which templates are read, and with it the order of
    // records in the written files.
    const QStringList files
        = QDir(templateFolder).entryList({ QStringLiteral("*-templates.xml") }, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        QString error;
        // A file that cannot be read is noted for the report and the run goes on with the others.
        if (!readGlabelsTemplateFile(QDir(templateFolder).filePath(name), &templates, &error))
            unreadable.append(name + QStringLiteral(": ") + error);
    }
    applyPublishedGeometry(templates);
    // The step before skips templates that name an equivalent, so those can take on the published
    // sizes only here. Swapping the two calls would leave them with the old geometry.
    resolveGlabelsEquivalents(templates);

    // folder -> maker file -> records, in template order
    QMap<QString, QMap<QString, QVariantList>> catalogue;
    // The map sorts by key, so the reasons appear in the report in a steady order.
    QMap<QString, QStringList> droppedByReason;
    // Counts templates, not records: the standard sheets added later are left out, and so is the
    // number of folders a sheet goes into.
    qsizetype kept = 0;
    // Copies the record into each of the sheet's folders, making the folder and maker entries on
    // first use. The US Letter page, for example, lands in five folders.
    auto add = [&](const CardStockSheet& sheet) {
        for (const QString& folder : sheet.projectFolders)
            catalogue[folder][sheet.makerFile].append(sheet.record);
    };
    for (const GlabelsTemplate& t : templates) {
        const CardStockResult result = cardStockSheetFromTemplate(t);
        if (result.kept) {
            ++kept;
            add(result.sheet);
        } else {
            droppedByReason[result.dropReason].append(
                QStringLiteral("%1 %2 (%3)").arg(t.brand, t.part, QFileInfo(t.sourceFile).fileName()));
        }
    }
    // The standard sheets come last, so in a maker file shared with templates they would follow
    // the template records. They pass through no check and do not change the kept count.
    for (const CardStockSheet& sheet : standardCardStockSheets())
        add(sheet);

    if (!output.exists() && !QDir().mkpath(output.path())) {
        std::fprintf(stderr, "Error: cannot make %s\n", qPrintable(output.path()));
        return 1;
    }
    // Files of an earlier run that this run no longer writes go away.
    for (const QString& folder : output.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // A subfolder the catalogue does not know is deleted with all its contents, so the output
        // folder must belong to this tool alone.
        if (!catalogue.contains(folder))
            QDir(output.filePath(folder)).removeRecursively();
    }
    for (auto f = catalogue.cbegin(); f != catalogue.cend(); ++f) {
        QDir folder(output.filePath(f.key()));
        if (!folder.exists() && !QDir().mkpath(folder.path())) {
            std::fprintf(stderr, "Error: cannot make %s\n", qPrintable(folder.path()));
            return 1;
        }
        // Only property lists are cleaned up here; other files in a project folder stay. Cutting
        // the six characters of ".plist" gives back the map key, so "QUOM-A4.plist" is looked up
        // as "QUOM-A4".
        for (const QString& old : folder.entryList({ QStringLiteral("*.plist") }, QDir::Files)) {
            if (!f.value().contains(old.chopped(6)))
                folder.remove(old);
        }
        for (auto m = f.value().cbegin(); m != f.value().cend(); ++m) {
            platform::Error error;
            // The map key is the file name without its extension, the same form the cleanup above
            // compares with.
            const QString path = folder.filePath(m.key() + QStringLiteral(".plist"));
            if (!platform::writePropertyListToFile(
                    m.value(), path, platform::PropertyListFormat::XML, &error)) {
                std::fprintf(stderr, "Error: cannot write %s\n", qPrintable(path));
                // The first failed write ends the run, before the report is opened.
                return 1;
            }
        }
    }

    QFile reportFile(args[3]);
    if (!reportFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        std::fprintf(stderr, "Error: cannot write %s\n", qPrintable(args[3]));
        return 1;
    }
    QTextStream report(&reportFile);
    // The dropped number is worked out from the total, so kept and dropped always add up to the
    // templates read.
    report << "Card-stock catalogue from " << templates.size() << " templates in " << files.size()
           << " files: " << kept << " kept, " << templates.size() - kept << " dropped.\n";
    for (const QString& u : unreadable)
        report << "Unreadable file: " << u << "\n";
    report << "\nSheets per project folder and paper system:\n";
    for (auto f = catalogue.cbegin(); f != catalogue.cend(); ++f) {
        // Adds up the maker files of one folder by paper system. A sheet that lies in several
        // folders is counted in each of them, so the folder sums can exceed the number of sheets.
        QMap<QString, qsizetype> perSystem;
        for (auto m = f.value().cbegin(); m != f.value().cend(); ++m) {
            // The system is read from the end of the maker file's name. A name with neither suffix
            // falls under label printers, so a new paper system needs its own case here.
            const QString system = m.key().endsWith(QLatin1String("-Letter")) ? QStringLiteral("Letter")
                : m.key().endsWith(QLatin1String("-A4"))                      ? QStringLiteral("A4")
                                                         : QStringLiteral("label printer");
            perSystem[system] += m.value().size();
        }
        report << "  " << f.key() << ":";
        for (auto s = perSystem.cbegin(); s != perSystem.cend(); ++s)
            report << " " << s.key() << " " << s.value();
        report << "\n";
    }
    report << "\nDropped templates by reason:\n";
    for (auto d = droppedByReason.cbegin(); d != droppedByReason.cend(); ++d) {
        report << "  " << d.key() << ": " << d.value().size() << "\n";
        for (const QString& name : d.value())
            report << "    " << name << "\n";
    }
    // Dropped templates and unreadable files show only in the report; they do not change the exit
    // code.
    return 0;
}
