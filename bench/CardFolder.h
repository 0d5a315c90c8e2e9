// Folders of vCard files, one card a file (10,000 unless asked otherwise),
// each written once per process, for the benchmarks of the address book and
// of the merge.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <map>
#include <memory>

namespace bench {

// Writes the requested number of vCards into a temporary folder and returns its path; a map keyed
// by that number keeps the folders, so callers asking for the same count share one set of files
// until the process ends.
inline constexpr int cardCount = 10000;

inline QString cardFolder(int count = cardCount)
{
    static std::map<int, std::unique_ptr<QTemporaryDir>> folders;
    std::unique_ptr<QTemporaryDir>& folder = folders[count];
    if (folder)
        return folder->path();
    folder = std::make_unique<QTemporaryDir>();
    const char* cities[] = { "Berlin", "Paris", "Springfield", "Oslo", "Lisbon" };
    for (int i = 0; i < count; ++i) {
        QFile file(QDir(folder->path()).filePath(QStringLiteral("%1.vcf").arg(i)));
        if (!file.open(QIODevice::WriteOnly))
            return {};
        // Card 100, for example, gets Given3 (100 % 97), Company 7 (100 % 31), Berlin (100 % 5 =
        // 0) and postcode 10100. Each arg() fills every place of the lowest marker left, so the
        // calls must follow the marker numbers.
        file.write(QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:card-%1\r\nFN:Person %1\r\n"
                                  "N:Surname%1;Given%2;;;\r\nORG:Company %3\r\n"
                                  "TEL;TYPE=CELL:+49 170 %1\r\nEMAIL;TYPE=WORK:person%1@example.org\r\n"
                                  "item1.ADR;TYPE=HOME:;;%1 Main Street;%4;;%5;Country\r\n"
                                  "item1.X-ABADR:de\r\nNOTE:Met at the conference in %4\r\nEND:VCARD\r\n")
                       .arg(i)
                       .arg(i % 97)
                       .arg(i % 31)
                       .arg(cities[i % 5])
                       .arg(10000 + i)
                       .toUtf8());
    }
    return folder->path();
}

} // namespace bench
