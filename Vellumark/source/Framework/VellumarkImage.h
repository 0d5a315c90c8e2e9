// One picture of a kit: its name, tags, kind, file names inside the package,
// orientation and colours, with its image dictionary of contents.xml, the
// display texts of lists and labels, and the in-memory pictures and change
// marks that the package writer saves. The class operations name colours by
// the nearest entry of the sixteen-colour palette.
#pragma once

#include "Vellumark/source/Framework/VellumarkColorEntry.h"
#include "Vellumark/source/Framework/VellumarkLabColor.h"

#include "platform/foundation/Color.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

class QTextDocument;

class VellumarkImage : public QObject {
    Q_OBJECT

public:
    // An album template with no name, primary colour black, no tags and no
    // secondary colours.
    VellumarkImage();
    // A record read from one image dictionary; absent keys leave fields empty.
    explicit VellumarkImage(const QVariantMap& dictionary);

    // A new record with every field of this one (takeValuesFrom).
    std::shared_ptr<VellumarkImage> copy() const;
    // Copies every field of the other record and announces the derived texts.
    void takeValuesFrom(const VellumarkImage& other);

    // The image dictionary; nothing (and a log line) when a value that the
    // dictionary must hold is missing.
    std::optional<QVariantMap> properties() const;

    const QString& name() const { return _name; }
    void setName(const QString& value) { _name = value; }
    const QStringList& tags() const { return _tags; }
    void setTags(const QStringList& value) { _tags = value; }
    const QString& type() const { return _type; }
    void setType(const QString& value) { _type = value; }
    const QString& subtype() const { return _subtype; }
    void setSubtype(const QString& value) { _subtype = value; }
    // File name in the package's Images folder.
    const QString& filename() const { return _filename; }
    void setFilename(const QString& value) { _filename = value; }
    // The full picture while it is being added or changed.
    const QImage& image() const { return _image; }
    void setImage(const QImage& value) { _image = value; }
    const QString& primaryColorName() const { return _primaryColorName; }
    void setPrimaryColorName(const QString& value) { _primaryColorName = value; }
    const platform::ColorRef& primaryColor() const { return _primaryColor; }
    void setPrimaryColor(const platform::ColorRef& value) { _primaryColor = value; }
    const QList<VellumarkColorEntry>& secondaryColors() const { return _secondaryColors; }
    void setSecondaryColors(const QList<VellumarkColorEntry>& value) { _secondaryColors = value; }
    const QString& orientation() const { return _orientation; }
    void setOrientation(const QString& value) { _orientation = value; }
    const QString& paperType() const { return _paperType; }
    void setPaperType(const QString& value) { _paperType = value; }
    const std::optional<qint64>& numberOfPictures() const { return _numberOfPictures; }
    void setNumberOfPictures(const std::optional<qint64>& value) { _numberOfPictures = value; }
    const QString& thumbnailFilename() const { return _thumbnailFilename; }
    void setThumbnailFilename(const QString& value) { _thumbnailFilename = value; }
    const QImage& thumbnail() const { return _thumbnail; }
    void setThumbnail(const QImage& value) { _thumbnail = value; }
    const QString& detailThumbnailFilename() const { return _detailThumbnailFilename; }
    void setDetailThumbnailFilename(const QString& value) { _detailThumbnailFilename = value; }
    const QImage& detailThumbnail() const { return _detailThumbnail; }
    void setDetailThumbnail(const QImage& value) { _detailThumbnail = value; }
    // The picture (and its thumbnail), or the detail thumbnail, must be saved.
    bool imageChanged() const { return _imageChanged; }
    void setImageChanged(bool value) { _imageChanged = value; }
    bool detailThumbnailChanged() const { return _detailThumbnailChanged; }
    void setDetailThumbnailChanged(bool value) { _detailThumbnailChanged = value; }
    // The file the picture came from, copied unchanged when set.
    const QString& originalPath() const { return _originalPath; }
    void setOriginalPath(const QString& value) { _originalPath = value; }

    bool isEmbellishment() const;
    bool isPaper() const;
    bool isQuickPage() const;

    // Display texts: the value without its two-letter prefix and with a blank
    // before every further capital ("VKBottleCap" shows as "Bottle Cap").
    static QString convertValueStringToDisplayString(const QString& value);
    // The type, then the subtype, paper style or number of pictures.
    QString typeAsString() const;
    QString orientationAsString() const;
    // Styled texts: each colour's name followed by its swatch.
    std::unique_ptr<QTextDocument> primaryColorAsString() const;
    std::unique_ptr<QTextDocument> secondaryColorsAsString() const;
    static std::unique_ptr<QTextDocument> colorsAsString(const QList<VellumarkColorEntry>& colors);
    // A 20 x 11 point rounded swatch of the colour with a soft shadow.
    static QImage createColorSwatch(const platform::ColorRef& color);

    // The palette of colour names.
    static platform::ColorRef bronzeColor();
    static platform::ColorRef copperColor();
    static platform::ColorRef goldColor();
    static platform::ColorRef pinkColor();
    static platform::ColorRef silverColor();
    // Colour name value to colour, sixteen entries, made anew on each call.
    static QMap<QString, platform::ColorRef> colorMap();
    // The palette's colour for the name; nullptr for any other text.
    static platform::ColorRef colorForColorName(const QString& name);
    // The name of the nearest palette colour; a null string when the colour
    // cannot be compared.
    static QString colorNameForColor(const platform::ColorRef& color);
    // CIE76 difference with opacity of the two colours in L*a*b*; infinite
    // when either has no L*a*b* form.
    static double differenceBetweenColor(const platform::ColorRef& color, const platform::ColorRef& other);
    // Differences of two colours given in L*a*b*.
    static double cieLABDifferenceBetweenColor(
        const VellumarkLabColor& color, const VellumarkLabColor& other);
    static double cieLAB94DifferenceBetweenColor(
        const VellumarkLabColor& color, const VellumarkLabColor& other);
    static double cieLAB2000DifferenceBetweenColor(
        const VellumarkLabColor& color, const VellumarkLabColor& other);

signals:
    // The derived texts changed; an editor emits them after changing the
    // fields the texts depend on.
    void typeAsStringChanged();
    void primaryColorAsStringChanged();
    void secondaryColorsAsStringChanged();
    void orientationAsStringChanged();

private:
    QString _name;
    QStringList _tags;
    QString _type;
    QString _subtype;
    QString _filename;
    QImage _image;
    QString _primaryColorName;
    platform::ColorRef _primaryColor;
    QList<VellumarkColorEntry> _secondaryColors;
    QString _orientation;
    QString _paperType;
    std::optional<qint64> _numberOfPictures;
    QString _thumbnailFilename;
    QImage _thumbnail;
    QString _detailThumbnailFilename;
    QImage _detailThumbnail;
    bool _imageChanged = false;
    bool _detailThumbnailChanged = false;
    QString _originalPath;
};
