// Makes the short guide opened by Help: reads the guide's Markdown text and
// writes it as a PDF file of A4 pages.
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <guide.md> <guide.pdf>\n", argv[0]);
        return 2;
    }
    // Has to come before the QGuiApplication, which reads this variable when it picks its platform
    // plugin; with "offscreen" the tool needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QFile source(QString::fromLocal8Bit(argv[1]));
    // An unreadable source ends with 1, a wrong argument count with 2, so a caller can tell them
    // apart. The PDF has not been opened yet, so an existing one stays as it was.
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "Error: cannot read %s\n", argv[1]);
        return 1;
    }
    QTextDocument guide;
    guide.setMarkdown(QString::fromUtf8(source.readAll()));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(11);
    guide.setDefaultFont(font);

    QPdfWriter writer(QString::fromLocal8Bit(argv[2]));
    writer.setTitle(QStringLiteral("Labelora"));
    writer.setCreator(QStringLiteral("Labelora"));
    writer.setPageLayout(QPageLayout(
        QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter));
    writer.setResolution(300);
    guide.print(&writer);
    return 0;
}
