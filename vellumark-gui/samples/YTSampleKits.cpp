/*
 * Turns kit specs into records and kit files with pictures painted on the spot, and supplies specs
 * too, a fixed set and generated ones. A spec's pictures go one by one through makeImage, for the
 * record alone or with the drawing as well, and writeSampleKit gathers the results into a file.
 * The drawing code shares one std::mt19937, seeded from the spec and passed by reference, so
 * adding, dropping or reordering a draw changes the pictures that follow.
 */
#include "vellumark-gui/samples/YTSampleKits.h"

#include "Vellumark/source/Framework/VellumarkConstants.h"
#include "Vellumark/source/Framework/VellumarkFile.h"

#include "platform/foundation/Color.h"

#include <QDateTime>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace {

constexpr int MaximumPixels = 1200;

// Colours near the palette's names, so colour naming gives those names.
const QList<QColor>& sampleColors()
{
    static const QList<QColor> colors = { QColor(200, 30, 40), QColor(40, 80, 190), QColor(240, 210, 40),
        QColor(240, 140, 30), QColor(120, 50, 160), QColor(40, 150, 60), QColor(250, 250, 250),
        QColor(120, 75, 40), QColor(235, 140, 180), QColor(20, 20, 20), QColor(128, 128, 128) };
    return colors;
}

// Fills a square with the primary colour and lays stripes or a plaid over it. Any other paper
// type, an empty one included, stays plain, which agrees with makeImage recording an empty type as
// solid.
QImage drawPaper(const YTSampleImageSpec& image, int size, std::mt19937& random)
{
    QImage picture(size, size, QImage::Format_ARGB32);
    picture.fill(image.primary);
    QPainter painter(&picture);
    painter.setPen(Qt::NoPen);
    const QColor second = image.secondary.value(0, image.primary.darker(130));
    // The divisor runs from 6 to 15, so a side of 1200 gives bands of 80 to 200 pixels. The floor
    // of 2 matters for small pictures: 8 / 15 is 0, and a band of 0 would keep the loops below
    // from advancing. Solid paper takes the number too, so the style does not shift the sequence.
    const int band = std::max(2, size / static_cast<int>(6 + random() % 10));
    if (image.paperType == VKStriped) {
        for (int x = 0; x < size; x += 2 * band)
            painter.fillRect(x, 0, band, size, second);
    } else if (image.paperType == VKPlaid) {
        QColor translucent = second;
        translucent.setAlpha(130);
        for (int x = 0; x < size; x += 3 * band) {
            painter.fillRect(x, 0, band, size, translucent);
            painter.fillRect(0, x, size, band, translucent);
        }
        painter.setPen(QPen(image.secondary.value(1, Qt::white), std::max(1, band / 6)));
        // Starting at half a band runs each thin line along the middle of a band: with a band of
        // 80, bands start at 0 and 240, lines at 40 and 280.
        for (int x = band / 2; x < size; x += 3 * band) {
            painter.drawLine(x, 0, x, size);
            painter.drawLine(0, x, size, x);
        }
    }
    return picture;
}

// Walks 2 * points corners, even ones at the full radius and odd ones at 0.45 of it. Taking off a
// quarter turn puts the first tip straight up, as y grows downwards.
QPainterPath star(const QPointF& centre, double radius, int points)
{
    QPainterPath path;
    for (int i = 0; i < 2 * points; ++i) {
        const double r = i % 2 == 0 ? radius : radius * 0.45;
        const double angle = std::numbers::pi * i / points - std::numbers::pi / 2;
        const QPointF point(centre.x() + r * std::cos(angle), centre.y() + r * std::sin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

QImage drawShape(const YTSampleImageSpec& image, int size, std::mt19937& random)
{
    QImage picture(size, size, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(image.secondary.value(0, image.primary.darker(150)), std::max(1.0, size / 40.0)));
    painter.setBrush(image.primary);
    const QPointF centre(size / 2.0, size / 2.0);
    // The factor lies between 0.3 and 0.4485, so a side of 600 gives a radius of 180 to about 269,
    // short of the 300 at the edge.
    const double radius = size * (0.3 + 0.15 * static_cast<double>(random() % 100) / 100.0);
    // A picture named for a shape ("Heart 2") shows it; the others one at
    // random, which is drawn for every picture so that the pictures after a
    // named one stay as they were.
    static const QStringList shapes = { QStringLiteral("Circle"), QStringLiteral("Star"),
        QStringLiteral("Badge"), QStringLiteral("Heart") };
    const auto drawn = static_cast<qsizetype>(random() % 4);
    // The first word is compared with case: "Heart 2" gives 3, which the default branch draws,
    // while a generated name such as "heart leaf 5" gives -1 and falls back on the drawn number.
    // The case labels are positions in the list, so both must change together.
    const qsizetype named = shapes.indexOf(image.name.section(QLatin1Char(' '), 0, 0));
    switch (named >= 0 ? named : drawn) {
    case 0:
        painter.drawEllipse(centre, radius, radius);
        break;
    case 1:
        painter.drawPath(star(centre, radius, 5 + static_cast<int>(random() % 3)));
        break;
    case 2:
        painter.drawRoundedRect(
            QRectF(centre.x() - radius, centre.y() - radius * 0.7, 2 * radius, 1.4 * radius), radius / 4,
            radius / 4);
        break;
    default: {
        QPainterPath heart;
        heart.moveTo(centre.x(), centre.y() + radius);
        heart.cubicTo(centre.x() - 1.6 * radius, centre.y() - 0.2 * radius, centre.x() - 0.6 * radius,
            centre.y() - 1.2 * radius, centre.x(), centre.y() - 0.4 * radius);
        heart.cubicTo(centre.x() + 0.6 * radius, centre.y() - 1.2 * radius, centre.x() + 1.6 * radius,
            centre.y() - 0.2 * radius, centre.x(), centre.y() + radius);
        painter.drawPath(heart);
    }
    }
    return picture;
}

// Lowercases letters and digits, turns each run of other characters into one hyphen and appends
// the index: "Heart 2" at index 1 becomes "heart-2-1". The index keeps pictures of the same name
// apart within a kit.
QString fileBase(const QString& name, int index)
{
    QString base;
    for (const QChar c : name) {
        if (c.isLetterOrNumber())
            base.append(c.toLower());
        else if (!base.endsWith(QLatin1Char('-')))
            base.append(QLatin1Char('-'));
    }
    return QStringLiteral("%1-%2").arg(base).arg(index);
}

// The record of a picture; drawn only when a size is given.
std::shared_ptr<VellumarkImage> makeImage(
    const YTSampleImageSpec& spec, int index, int size, std::mt19937& random)
{
    auto image = std::make_shared<VellumarkImage>();
    image->setName(spec.name);
    image->setTags(spec.tags);
    image->setType(spec.type);
    if (spec.type == VKEmbellishment)
        image->setSubtype(spec.subtype);
    if (spec.type == VKPaper)
        image->setPaperType(spec.paperType.isEmpty() ? VKSolid : spec.paperType);
    if (spec.type == VKQuickPage)
        image->setNumberOfPictures(spec.numberOfPictures);
    image->setOrientation(VKSquare);
    const QString base = fileBase(spec.name, index);
    image->setFilename(base + QStringLiteral(".png"));
    // The underscore cannot come out of fileBase, so a thumbnail's name never matches a picture's.
    image->setThumbnailFilename(base + QStringLiteral("_thumbnail.png"));
    if (size > 0) {
        const QImage picture
            = spec.type == VKPaper ? drawPaper(spec, size, random) : drawShape(spec, size, random);
        image->setImage(picture);
        // Pictures below 128 pixels are not enlarged: a side of 600 gives 128, one of 16 stays 16.
        const int thumbnail = std::min(size, 128);
        image->setThumbnail(
            picture.scaled(thumbnail, thumbnail, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        image->setImageChanged(true);
    }
    const platform::ColorRef primary = platform::Color::fromQColor(spec.primary);
    image->setPrimaryColor(primary);
    image->setPrimaryColorName(VellumarkImage::colorNameForColor(primary));
    QList<VellumarkColorEntry> secondary;
    for (const QColor& color : spec.secondary) {
        const platform::ColorRef value = platform::Color::fromQColor(color);
        secondary.append({ VellumarkImage::colorNameForColor(value), value });
    }
    image->setSecondaryColors(secondary);
    return image;
}

// A card with the kit's first four pictures on it.
QImage drawKitPreview(const QList<QImage>& pictures)
{
    constexpr int side = 256;
    QImage card(side, side, QImage::Format_RGB32);
    card.fill(QColor(250, 248, 243));
    QPainter painter(&card);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Each cell is 116 pixels, so the columns start at 8 and 132 and the second ends at 248,
    // leaving a margin of 8 on both sides.
    const int cell = side / 2 - 12;
    for (int i = 0; i < std::min<qsizetype>(4, pictures.size()); ++i) {
        const QRect frame(8 + (i % 2) * (cell + 8), 8 + (i / 2) * (cell + 8), cell, cell);
        painter.fillRect(frame.adjusted(3, 3, 3, 3), QColor(0, 0, 0, 40));
        painter.drawImage(frame, pictures.at(i));
    }
    return card;
}

// A round badge with the designer's initials.
QImage drawArtist(const QString& designer, quint32 seed)
{
    constexpr int side = 128;
    QImage picture(side, side, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The remainder keeps the hue within the 0 to 359 that fromHsv accepts: seed 130 gives 6110 %
    // 360 = 350.
    painter.setBrush(QColor::fromHsv(int(seed * 47 % 360), 120, 200));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRect(8, 8, side - 16, side - 16));
    QString initials;
    // Two spaces in a row would otherwise yield an empty word, which has no first character to
    // take.
    for (const QString& word : designer.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        initials += word.at(0).toUpper();
    QFont font = painter.font();
    font.setPixelSize(44);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(picture.rect(), Qt::AlignCenter, initials.left(3));
    return picture;
}

} // namespace

std::shared_ptr<VellumarkInfo> sampleKitInfo(const YTSampleKitSpec& spec)
{
    auto made = std::make_shared<VellumarkInfo>();
    VellumarkInfo& info = *made;
    if (spec.uuid)
        info.setUUID(*spec.uuid);
    info.setName(spec.name);
    info.setKitType(spec.kitType);
    info.setKitSize(spec.kitSize);
    info.setDescription(spec.description);
    info.setTags(spec.tags);
    info.setDesignerName(spec.designer);
    info.setLicenseType(VKCommercialLicense);
    info.setCopyright(QStringLiteral("\u00A9 Varimel"));
    // One fixed release date, so that the kits come out the same at every build.
    QVariantMap release = VellumarkFile::createNewRelease();
    release.insert(VKReleaseDate, QDateTime(QDate(2026, 1, 5), QTime(9, 0), QTimeZone::utc()));
    info.releases().append(release);
    return made;
}

// Gives records with the same names, filenames, tags and colours as writeSampleKit makes, but no
// pictures: a size of 0 makes makeImage skip the drawing, so the generator is passed along
// untouched.
QList<std::shared_ptr<VellumarkImage>> sampleImageRecords(const YTSampleKitSpec& spec)
{
    std::mt19937 random(spec.seed);
    QList<std::shared_ptr<VellumarkImage>> images;
    for (int i = 0; i < spec.images.size(); ++i)
        images.append(makeImage(spec.images.at(i), i, 0, random));
    return images;
}

bool writeSampleKit(const YTSampleKitSpec& spec, const QString& path, platform::Error* error)
{
    std::mt19937 random(spec.seed);
    VellumarkFile kit;
    const std::shared_ptr<VellumarkInfo> info = sampleKitInfo(spec);
    kit.setInfo(info);
    // The lower bound also keeps a spec size of 0 from reaching makeImage, where it would mean no
    // picture at all and leave the preview nothing to show.
    const int size = std::clamp(spec.pixelSize, 8, MaximumPixels);
    QList<std::shared_ptr<VellumarkImage>> images;
    QList<QImage> first;
    for (int i = 0; i < spec.images.size(); ++i) {
        images.append(makeImage(spec.images.at(i), i, size, random));
        if (first.size() < 4)
            first.append(images.last()->image());
        kit.addImage(*images.last());
    }
    kit.setObjects(images);
    // The kit's preview and its designer's picture go in from files, as a kit maker's would.
    QTemporaryDir pictures;
    // QTemporaryDir removes its directory when it goes out of scope, so it has to live at function
    // level until the kit has been written.
    const QString preview = pictures.filePath(QStringLiteral("Kit_Preview.jpg"));
    const QString artist = pictures.filePath(QStringLiteral("Artist.jpg"));
    // Both paths are set or neither: if the directory or a save fails, the kit is still written,
    // without these two pictures, and the return value reports the write alone.
    if (pictures.isValid() && drawKitPreview(first).save(preview, "JPEG")
        && drawArtist(spec.designer, spec.seed).save(artist, "JPEG")) {
        info->setPreviewPath(preview);
        info->setDesignerPath(artist);
    }
    return kit.writeToURLForNewFile(QUrl::fromLocalFile(path), error);
}

QList<YTSampleKitSpec> labeloraSampleKits()
{
    const QList<QColor>& colors = sampleColors();
    YTSampleKitSpec papers { QStringLiteral("Labelora Papers"),
        QStringLiteral("6C1D5A52-3A0B-4C55-9E3B-1F0C2D7A9B01"), VKPaperKitType, VK12x12KitSize,
        QStringLiteral("Varimel"),
        QStringLiteral("Solid, striped and plaid papers for labels, cards and envelopes."),
        { QStringLiteral("paper"), QStringLiteral("background") }, {}, MaximumPixels, 130 };
    const QList<std::pair<const char*, QString>> styles
        = { { "Solid", VKSolid }, { "Stripes", VKStriped }, { "Plaid", VKPlaid } };
    // Styles alternate while the number goes up every third paper: i = 4 gives "Stripes 2", in
    // colour 4 with stripes of colour 8. With eleven colours, a step of 4 never lands on the same
    // one.
    for (int i = 0; i < 9; ++i) {
        const auto& [word, style] = styles.at(i % 3);
        const QColor primary = colors.at(i % colors.size());
        const QColor second = colors.at((i + 4) % colors.size());
        papers.images.append({ QStringLiteral("%1 %2").arg(QString::fromLatin1(word)).arg(i / 3 + 1), VKPaper,
            {}, style, std::nullopt, { QStringLiteral("paper"), QString::fromLatin1(word).toLower() },
            primary, style == VKSolid ? QList<QColor>() : QList<QColor> { second, Qt::white } });
    }
    QList<YTSampleKitSpec> kits { papers };
    const QList<std::tuple<const char*, const char*, quint32>> stamps = {
        { "Zivariv Orever", "8B9E2C14-6F3D-4A1E-B2C7-2E5D8F0A6C02", 131 },
        { "Rezuder Adezuz", "A4F07E39-1C2B-4D8A-9F6E-3B7C9D1E5A03", 132 },
        { "Tivarel Stamps", "D2C8B5A1-7E4F-4B3C-8A9D-4C6E0F2B7D04", 133 },
    };
    // These words must match the list in drawShape, whose lookup by first word makes each stamp
    // show the shape in its name.
    const QStringList shapes = { QStringLiteral("Circle"), QStringLiteral("Star"), QStringLiteral("Badge"),
        QStringLiteral("Heart") };
    for (const auto& [name, uuid, seed] : stamps) {
        YTSampleKitSpec kit { QString::fromLatin1(name), QString::fromLatin1(uuid), VKStampKitType,
            VK12x12KitSize, QStringLiteral("Varimel"),
            QStringLiteral("Stamps of simple shapes on a clear background."),
            { QStringLiteral("stamp"), QStringLiteral("shape") }, {}, 600, seed };
        for (int i = 0; i < 6; ++i) {
            // The seed also shifts the starting shape: 131 % 4 is 3, so that kit begins with
            // "Heart 1", then "Circle 2".
            const QString shape = shapes.at((i + static_cast<int>(seed)) % shapes.size());
            kit.images.append({ QStringLiteral("%1 %2").arg(shape).arg(i + 1), VKStamp, {}, {}, std::nullopt,
                { QStringLiteral("stamp"), shape.toLower() },
                colors.at((i * 3 + static_cast<int>(seed)) % colors.size()),
                { colors.at((i + 2) % colors.size()) } });
        }
        kits.append(kit);
    }
    return kits;
}

// The pictures depend on the seed and their position alone, so a larger count with the same seed
// begins with the same pictures. A count of 0 gives a kit without any.
YTSampleKitSpec generatedKitSpec(const QString& name, const QString& designer, int count, quint32 seed)
{
    static const QStringList vocabulary
        = { QStringLiteral("leaf"), QStringLiteral("flower"), QStringLiteral("ribbon"),
              QStringLiteral("autumn"), QStringLiteral("winter"), QStringLiteral("bottle cap"),
              QStringLiteral("heart"), QStringLiteral("star"), QStringLiteral("garden"),
              QStringLiteral("ocean"), QStringLiteral("birthday"), QStringLiteral("vintage") };
    const QList<QString> subtypes = { VKRibbon, VKBow, VKFlower, VKLeaf, VKButton, VKSlider };
    const QList<QString> papers = { VKSolid, VKStriped, VKPlaid };
    std::mt19937 random(seed);
    YTSampleKitSpec kit { name, std::nullopt, VKCompleteKitType, VK12x12KitSize, designer,
        QStringLiteral("A generated kit."), { vocabulary.at(seed % vocabulary.size()) }, {}, 16, seed };
    const QList<QColor>& colors = sampleColors();
    for (int i = 0; i < count; ++i) {
        YTSampleImageSpec image;
        // Each draw stands in its own statement, which fixes the order; two draws among the
        // arguments of one call could be taken in either order.
        const QString first = vocabulary.at(random() % vocabulary.size());
        const QString second = vocabulary.at(random() % vocabulary.size());
        image.name = QStringLiteral("%1 %2 %3").arg(first, second).arg(i);
        image.tags = { first, vocabulary.at(random() % vocabulary.size()) };
        image.primary = colors.at(random() % colors.size());
        image.secondary = { colors.at(random() % colors.size()) };
        // The types come round in turn: ten pictures make three papers, three embellishments, two
        // stamps and two quick pages.
        switch (i % 4) {
        case 0:
            image.type = VKPaper;
            image.paperType = papers.at(random() % papers.size());
            break;
        case 1:
            image.type = VKEmbellishment;
            image.subtype = subtypes.at(random() % subtypes.size());
            break;
        case 2:
            image.type = VKStamp;
            break;
        default:
            image.type = VKQuickPage;
            image.numberOfPictures = 1 + static_cast<qint64>(random() % 4);
        }
        kit.images.append(image);
    }
    return kit;
}
