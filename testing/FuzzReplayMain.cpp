// Feeds every file of a fuzz corpus folder to the target once, as a test.
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdio>

// Runs the fuzz target over a stored corpus without a fuzzing engine, which would otherwise supply
// main. The target's result is ignored, so a bad input shows only by ending the process.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
        return 2;
    }
    const QDir corpus(QString::fromLocal8Bit(argv[1]));
    // Sorting by name gives the same order on every run.
    const QStringList names = corpus.entryList(QDir::Files, QDir::Name);
    // An empty or wrong folder fails, since replaying nothing would otherwise look like a pass.
    if (names.isEmpty()) {
        std::fprintf(stderr, "no corpus files in %s\n", argv[1]);
        return 1;
    }
    for (const QString& name : names) {
        QFile file(corpus.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
            return 1;
        }
        const QByteArray bytes = file.readAll();
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    }
    std::printf("%lld corpus files replayed\n", static_cast<long long>(names.size()));
    return 0;
}
