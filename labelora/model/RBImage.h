// The graphic whose content is a picture: photos, contact and own pictures,
// kit papers and quick pages. It has no fill, starts without a frame line and
// resizes proportionally; while the canvas crops it, it draws faded outside the crop frame.
#pragma once

#include "labelora/model/RBGraphic.h"

#include "platform/graphics/Image.h"

class RBImage : public RBGraphic {
public:
    // Roles of the picture, read by the merge, print and drawer code.
    enum : qint64 {
        PlainImage = 0,
        ContactImage = 1,
        MeImage = 2,
        LogoImage = 3,
        SignatureImage = 4,
        BarcodeImage = 5,
        QuickPageImage = 6,
        QuickPageOnNewLayerImage = 7,
        QuickPageOnCurrentLayerImage = 8,
        KitPaperImage = 9,
        PaperAsBackgroundImage = 10,
        PaperAsGraphicImage = 11,
    };

    RBImage();

    QString graphicType() const override { return QStringLiteral("RBImage"); }
    std::shared_ptr<RBGraphic> copy() const override;
    QVariantMap propertyListRepresentation() const override;
    void loadPropertyListRepresentation(const QVariantMap& dictionary) override;

    bool canDrawFill() const override { return false; }
    bool isImageCrop() const override { return false; }
    void makeNaturalSize() override;
    void setZoomFactor(double zoom) override;
    // The picture through the adjustments and effects, at the bounds' size times the zoom.
    void recacheImage(bool aboutToPrint) override;
    bool shouldCreateHiResImageWhenPrinting() const override;
    bool scaledForPrinting() const override { return _scaledForPrinting; }
    void setScaledForPrinting(bool scaled);

    void drawInView(RBGraphicView* view, bool isSelected) override;
    // The picture alone, without the crop frame's fading.
    void ourDrawInView(RBGraphicView* view, bool isSelected);

    qint64 specialImageType() const { return _specialImageType; }
    void setSpecialImageType(qint64 type) { _specialImageType = type; }
    QString lazyImagePath() const { return _lazyImagePath; }
    void setLazyImagePath(const QString& path) { _lazyImagePath = path; }
    RBGraphic* sourceGraphicForHiResImage() const { return _sourceGraphicForHiResImage; }
    void setSourceGraphicForHiResImage(RBGraphic* graphic) { _sourceGraphicForHiResImage = graphic; }
    qint64 contactIndexForHiResImage() const { return _contactIndexForHiResImage; }
    void setContactIndexForHiResImage(qint64 index) { _contactIndexForHiResImage = index; }
    // Undoable; the frame belongs to the document's layer.
    void setTemporaryCropGraphic(RBGraphic* graphic);
    RBGraphic* cropGraphic() const { return _temporaryCropGraphic; }
    QString imageFile() const { return QStringLiteral(""); }

    // The picture to draw, or null without one.
    virtual platform::ImageRef picture() const;

protected:
    std::shared_ptr<RBGraphic> newInstance() const override;

private:
    bool _scaledForPrinting = false;
    qint64 _specialImageType = PlainImage;
    RBGraphic* _sourceGraphicForHiResImage = nullptr;
    qint64 _contactIndexForHiResImage = -1;
    RBGraphic* _temporaryCropGraphic = nullptr;
    QString _lazyImagePath;
};
