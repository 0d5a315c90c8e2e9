/*
 * Converts kit metadata to and from the info dictionary and keeps a template for new kits in the
 * user defaults. Both uses share one path: props() builds the dictionary and
 * takeValuesFromDictionary() reads it, while saveDefaults() and loadDefaults() wrap these two and
 * take the identifier out. Designer, owner and licence details sit in nested dictionaries of their
 * own, so the same keys can serve for both designer and owner. A field added to the record has to
 * be added to both conversions or it is lost on saving.
 */
#include "Vellumark/source/Framework/VellumarkInfo.h"

#include "Vellumark/source/Framework/VellumarkConstants.h"
#include "Vellumark/source/Framework/VellumarkValues.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyListValues.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Uuid.h"

// Stands outside the unnamed namespace because the header declares it extern for other source
// files.
const QString DefaultKitInfo = QStringLiteral("DefaultKitInfo");

namespace {

const QString UUIDKey = QStringLiteral("UUID");

void insertWhenSet(QVariantMap& dictionary, const QString& key, const QString& value)
{
    // Only null strings are left out; a set but empty text is written and so remains distinct from
    // an absent one.
    if (!value.isNull())
        dictionary.insert(key, value);
}

} // namespace

VellumarkInfo::VellumarkInfo()
    : _UUID(platform::uuidString())
    , _kitType(VKCompleteKitType)
    , _kitSize(VK12x12KitSize)
    , _licenseType(VKCommercialLicense)
    , _suggestedRetailPrice(0.0)
    , _currency(QStringLiteral("USD"))
{
}

std::shared_ptr<VellumarkInfo> VellumarkInfo::copy() const
{
    // Uses the implicit copy constructor, so new fields are included without a change here. The
    // identifier is copied too; a caller that wants a separate kit must set a new one.
    return std::make_shared<VellumarkInfo>(*this);
}

std::optional<QVariantMap> VellumarkInfo::props() const
{
    if (_name.isNull()) {
        platform::logError(QStringLiteral("VellumarkInfo: a kit needs a name before it is written"));
        return std::nullopt;
    }
    QVariantMap props;
    props.insert(UUIDKey, _UUID);
    insertWhenSet(props, VKKitType, _kitType);
    insertWhenSet(props, VKKitSize, _kitSize);
    props.insert(VKName, _name);
    insertWhenSet(props, VKDescription, _description);
    // Empty tags leave the key out, whereas the designer, owner, licence and release history
    // entries are written even when empty.
    if (!_tags.isEmpty())
        props.insert(VKTags, _tags);

    QVariantMap designer;
    insertWhenSet(designer, VKName, _designerName);
    insertWhenSet(designer, VKContactName, _designerContactName);
    insertWhenSet(designer, VKURL, _designerURL);
    insertWhenSet(designer, VKEmailAddress, _designerEmailAddress);
    insertWhenSet(designer, VKPhoneNumber, _designerPhoneNumber);
    insertWhenSet(designer, VKAddress, _designerAddress);
    insertWhenSet(designer, VKDescription, _designerDescription);
    props.insert(VKDesigner, designer);

    QVariantMap owner;
    insertWhenSet(owner, VKName, _ownerName);
    insertWhenSet(owner, VKContactName, _ownerContactName);
    insertWhenSet(owner, VKURL, _ownerURL);
    insertWhenSet(owner, VKEmailAddress, _ownerEmailAddress);
    insertWhenSet(owner, VKPhoneNumber, _ownerPhoneNumber);
    insertWhenSet(owner, VKAddress, _ownerAddress);
    insertWhenSet(owner, VKDescription, _ownerDescription);
    props.insert(VKOwner, owner);

    QVariantMap license;
    insertWhenSet(license, VKLicenseType, _licenseType);
    if (_suggestedRetailPrice)
        license.insert(VKLicenseManufacturerSuggestedRetailPrice, *_suggestedRetailPrice);
    insertWhenSet(license, VKLicenseRetailPriceCurrency, _currency);
    insertWhenSet(license, VKLicenseAgreement, _licenseAgreement);
    insertWhenSet(license, VKLicenseCopyright, _copyright);
    props.insert(VKLicense, license);

    QVariantList releases;
    // Each release is wrapped in a QVariant because the dictionary holds a QVariantList, the form
    // that is tested for and read back below.
    for (const QVariantMap& release : _releaseHistory)
        releases.append(release);
    props.insert(VKReleaseHistory, releases);
    return props;
}

void VellumarkInfo::takeValuesFromDictionary(const QVariantMap& dictionary)
{
    using namespace VellumarkValues;
    // The one key that is tested before reading. loadDefaults() depends on this: it removes the
    // key so that the record keeps its own identifier.
    if (dictionary.contains(UUIDKey))
        _UUID = string(dictionary, UUIDKey);
    _kitType = string(dictionary, VKKitType);
    _kitSize = string(dictionary, VKKitSize);
    _name = string(dictionary, VKName);
    _description = string(dictionary, VKDescription);
    _tags = strings(dictionary, VKTags);

    // The qualified name is needed because the parameter called dictionary hides the function of
    // the same name.
    const QVariantMap designer = VellumarkValues::dictionary(dictionary, VKDesigner);
    _designerName = string(designer, VKName);
    _designerContactName = string(designer, VKContactName);
    _designerURL = string(designer, VKURL);
    _designerEmailAddress = string(designer, VKEmailAddress);
    _designerPhoneNumber = string(designer, VKPhoneNumber);
    _designerAddress = string(designer, VKAddress);
    _designerDescription = string(designer, VKDescription);

    const QVariantMap owner = VellumarkValues::dictionary(dictionary, VKOwner);
    _ownerName = string(owner, VKName);
    _ownerContactName = string(owner, VKContactName);
    _ownerURL = string(owner, VKURL);
    _ownerEmailAddress = string(owner, VKEmailAddress);
    _ownerPhoneNumber = string(owner, VKPhoneNumber);
    _ownerAddress = string(owner, VKAddress);
    _ownerDescription = string(owner, VKDescription);

    const QVariantMap license = VellumarkValues::dictionary(dictionary, VKLicense);
    _licenseType = string(license, VKLicenseType);
    _suggestedRetailPrice = real(license, VKLicenseManufacturerSuggestedRetailPrice);
    _currency = string(license, VKLicenseRetailPriceCurrency);
    _licenseAgreement = string(license, VKLicenseAgreement);
    _copyright = string(license, VKLicenseCopyright);

    // Cleared before the test, so the old history goes even if the dictionary has none, and
    // reading twice does not double it. Entries that are not dictionaries are dropped.
    _releaseHistory.clear();
    const QVariant releases = dictionary.value(VKReleaseHistory);
    if (platform::isList(releases)) {
        for (const QVariant& release : releases.toList()) {
            if (platform::isMap(release))
                _releaseHistory.append(release.toMap());
        }
    }
}

void VellumarkInfo::saveDefaults() const
{
    std::optional<QVariantMap> template_ = props();
    // Without a name there is no dictionary, and a template stored earlier stays as it was.
    if (!template_)
        return;
    // The identifier belongs to one kit and must not pass to others through the template. All else
    // that props() wrote, including name and release history, is stored.
    template_->remove(UUIDKey);
    platform::UserDefaults::standardUserDefaults().setObject(*template_, DefaultKitInfo);
}

void VellumarkInfo::loadDefaults()
{
    const QVariant stored = platform::UserDefaults::standardUserDefaults().objectForKey(DefaultKitInfo);
    // With no usable template the record keeps its present values, such as those set by the
    // constructor.
    if (!platform::isMap(stored))
        return;
    QVariantMap template_ = stored.toMap();
    // Removed here as well, so that a stored dictionary that does hold an identifier cannot
    // replace the one of this record.
    template_.remove(UUIDKey);
    QVariantMap license = VellumarkValues::dictionary(template_, VKLicense);
    // A stored price of 0 is treated as no price: a template saved with 0.0 loads as an unset
    // price, which props() then leaves out. An absent price does not compare equal to 0.0 and
    // skips this step.
    if (VellumarkValues::real(license, VKLicenseManufacturerSuggestedRetailPrice) == 0.0) {
        license.remove(VKLicenseManufacturerSuggestedRetailPrice);
        // The nested dictionary was taken out as a copy, so it has to be put back for the removal
        // to take effect.
        template_.insert(VKLicense, license);
    }
    // Replaces rather than merges: a field that the template lacks is cleared, even if the
    // constructor had given it a default.
    takeValuesFromDictionary(template_);
}
