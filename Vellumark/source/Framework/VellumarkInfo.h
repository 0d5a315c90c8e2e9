// The metadata of a kit: identity, kind, size, name, description, tags, the
// preview and designer pictures, the designer's and the owner's details, the
// licence terms of its content and its release history. Its property-list form
// is the info part of contents.xml.
#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

class VellumarkInfo {
public:
    // A new identifier, a complete 12x12 kit with a commercial licence, price 0
    // in "USD" and an empty release history.
    VellumarkInfo();

    // A full copy: the same identifier, its own release history; pictures are shared.
    std::shared_ptr<VellumarkInfo> copy() const;

    const QString& UUID() const { return _UUID; }
    void setUUID(const QString& value) { _UUID = value; }
    const QString& kitType() const { return _kitType; }
    void setKitType(const QString& value) { _kitType = value; }
    const QString& kitSize() const { return _kitSize; }
    void setKitSize(const QString& value) { _kitSize = value; }
    const QString& name() const { return _name; }
    void setName(const QString& value) { _name = value; }
    // The kit's description text.
    const QString& description() const { return _description; }
    void setDescription(const QString& value) { _description = value; }
    const QStringList& tags() const { return _tags; }
    void setTags(const QStringList& value) { _tags = value; }

    // The preview and the designer's portrait as read from the package, and
    // the files chosen to replace them at the next save.
    const QImage& preview() const { return _preview; }
    void setPreview(const QImage& value) { _preview = value; }
    const QString& previewPath() const { return _previewPath; }
    void setPreviewPath(const QString& value) { _previewPath = value; }
    const QImage& designer() const { return _designer; }
    void setDesigner(const QImage& value) { _designer = value; }
    const QString& designerPath() const { return _designerPath; }
    void setDesignerPath(const QString& value) { _designerPath = value; }

    const QString& designerName() const { return _designerName; }
    void setDesignerName(const QString& value) { _designerName = value; }
    const QString& designerContactName() const { return _designerContactName; }
    void setDesignerContactName(const QString& value) { _designerContactName = value; }
    const QString& designerURL() const { return _designerURL; }
    void setDesignerURL(const QString& value) { _designerURL = value; }
    const QString& designerEmailAddress() const { return _designerEmailAddress; }
    void setDesignerEmailAddress(const QString& value) { _designerEmailAddress = value; }
    const QString& designerPhoneNumber() const { return _designerPhoneNumber; }
    void setDesignerPhoneNumber(const QString& value) { _designerPhoneNumber = value; }
    const QString& designerAddress() const { return _designerAddress; }
    void setDesignerAddress(const QString& value) { _designerAddress = value; }
    const QString& designerDescription() const { return _designerDescription; }
    void setDesignerDescription(const QString& value) { _designerDescription = value; }

    const QString& ownerName() const { return _ownerName; }
    void setOwnerName(const QString& value) { _ownerName = value; }
    const QString& ownerContactName() const { return _ownerContactName; }
    void setOwnerContactName(const QString& value) { _ownerContactName = value; }
    const QString& ownerURL() const { return _ownerURL; }
    void setOwnerURL(const QString& value) { _ownerURL = value; }
    const QString& ownerEmailAddress() const { return _ownerEmailAddress; }
    void setOwnerEmailAddress(const QString& value) { _ownerEmailAddress = value; }
    const QString& ownerPhoneNumber() const { return _ownerPhoneNumber; }
    void setOwnerPhoneNumber(const QString& value) { _ownerPhoneNumber = value; }
    const QString& ownerAddress() const { return _ownerAddress; }
    void setOwnerAddress(const QString& value) { _ownerAddress = value; }
    const QString& ownerDescription() const { return _ownerDescription; }
    void setOwnerDescription(const QString& value) { _ownerDescription = value; }

    const QString& licenseType() const { return _licenseType; }
    void setLicenseType(const QString& value) { _licenseType = value; }
    const std::optional<double>& suggestedRetailPrice() const { return _suggestedRetailPrice; }
    void setSuggestedRetailPrice(const std::optional<double>& value) { _suggestedRetailPrice = value; }
    const QString& currency() const { return _currency; }
    void setCurrency(const QString& value) { _currency = value; }
    const QString& licenseAgreement() const { return _licenseAgreement; }
    void setLicenseAgreement(const QString& value) { _licenseAgreement = value; }
    const QString& copyright() const { return _copyright; }
    void setCopyright(const QString& value) { _copyright = value; }

    // Release dictionaries: VKReleaseDate, VKReleaseVersion, VKReleaseSummary.
    const QList<QVariantMap>& releases() const { return _releaseHistory; }
    QList<QVariantMap>& releases() { return _releaseHistory; }
    void setReleases(const QList<QVariantMap>& value) { _releaseHistory = value; }

    // The info dictionary of contents.xml; nothing (and a log line) for a kit
    // without a name, which cannot be written.
    std::optional<QVariantMap> props() const;
    // Fills the record from an info dictionary or a whole contents.xml
    // dictionary. An absent key (or a value of the wrong kind) clears its
    // field, except the identifier, which is kept. Pictures are not touched.
    void takeValuesFromDictionary(const QVariantMap& dictionary);

    // The record as the template for new kits (user default "DefaultKitInfo"),
    // and the record filled from it, keeping its own identifier.
    void saveDefaults() const;
    void loadDefaults();

private:
    QString _UUID;
    QString _kitType;
    QString _kitSize;
    QString _name;
    QString _description;
    QStringList _tags;
    QImage _preview;
    QString _previewPath;
    QImage _designer;
    QString _designerPath;
    QString _designerName;
    QString _designerContactName;
    QString _designerURL;
    QString _designerEmailAddress;
    QString _designerPhoneNumber;
    QString _designerAddress;
    QString _designerDescription;
    QString _ownerName;
    QString _ownerContactName;
    QString _ownerURL;
    QString _ownerEmailAddress;
    QString _ownerPhoneNumber;
    QString _ownerAddress;
    QString _ownerDescription;
    QString _licenseType;
    std::optional<double> _suggestedRetailPrice;
    QString _currency;
    QString _licenseAgreement;
    QString _copyright;
    QList<QVariantMap> _releaseHistory;
};

// The user-defaults key of the template for new kits.
extern const QString DefaultKitInfo; // "DefaultKitInfo"
