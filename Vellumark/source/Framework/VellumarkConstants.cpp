/*
 * Defines the strings that kit packages are written with and read by. The macro makes each VK
 * constant's text equal to its identifier, so renaming one also changes the stored format, and
 * kits saved earlier would no longer match. The header must stay included: its extern declarations
 * give these const objects external linkage, which namespace-scope constants lack by default.
 */
#include "Vellumark/source/Framework/VellumarkConstants.h"

// The # operator turns the argument into text: VK_CONSTANT(VKName) becomes const QString VKName =
// QStringLiteral("VKName").
#define VK_CONSTANT(name) const QString name = QStringLiteral(#name)

// Keys of the info dictionary and of the designer and owner dictionaries.
VK_CONSTANT(VKName);
VK_CONSTANT(VKKitType);
VK_CONSTANT(VKKitSize);
VK_CONSTANT(VKDescription);
VK_CONSTANT(VKTags);
VK_CONSTANT(VKDesigner);
VK_CONSTANT(VKOwner);
VK_CONSTANT(VKLicense);
VK_CONSTANT(VKReleaseHistory);
VK_CONSTANT(VKContactName);
VK_CONSTANT(VKURL);
VK_CONSTANT(VKEmailAddress);
VK_CONSTANT(VKPhoneNumber);
VK_CONSTANT(VKAddress);

// Keys of the licence dictionary.
VK_CONSTANT(VKLicenseType);
VK_CONSTANT(VKLicenseManufacturerSuggestedRetailPrice);
VK_CONSTANT(VKLicenseRetailPriceCurrency);
VK_CONSTANT(VKLicenseAgreement);
VK_CONSTANT(VKLicenseCopyright);

// Keys of a release dictionary.
VK_CONSTANT(VKReleaseDate);
// A release made by createNewRelease starts with "1.0" here.
VK_CONSTANT(VKReleaseVersion);
VK_CONSTANT(VKReleaseSummary);

// Key of the image list.
VK_CONSTANT(VKObjects);

// Keys of an image dictionary and of a secondary-colour entry.
VK_CONSTANT(VKType);
VK_CONSTANT(VKSubType);
// Holds a bare file name without a folder; the reader looks for it in ImagesFolder and refuses a
// name that leads elsewhere.
VK_CONSTANT(VKFilename);
VK_CONSTANT(VKPrimaryColor);
VK_CONSTANT(VKPrimaryColorActual);
VK_CONSTANT(VKSecondaryColors);
VK_CONSTANT(VKOrientation);
VK_CONSTANT(VKPaperType);
VK_CONSTANT(VKNumberOfPictures);
// The matching file is looked for in ThumbnailsFolder.
VK_CONSTANT(VKThumbnailFilename);
// The matching file is looked for in DetailedThumbnailsFolder. A record may have no such name, and
// then no detail thumbnail is set on reading.
VK_CONSTANT(VKDetailThumbnailFilename);
VK_CONSTANT(VKColorActual);

// Keys for picture data, which the package reader and writer do not use.
VK_CONSTANT(VKFilenameData);
VK_CONSTANT(VKThumbnailData);
VK_CONSTANT(VKDetailThumbnailData);

// Kit types.
VK_CONSTANT(VKAlphabetKitType);
VK_CONSTANT(VKCompleteKitType);
VK_CONSTANT(VKEmbellishmentKitType);
VK_CONSTANT(VKOverlayKitType);
VK_CONSTANT(VKPaperKitType);
VK_CONSTANT(VKQuickAlbumKitType);
VK_CONSTANT(VKQuickPageKitType);
VK_CONSTANT(VKStampKitType);
VK_CONSTANT(VKTextureKitType);
VK_CONSTANT(VKWordArtKitType);

// Kit sizes.
VK_CONSTANT(VK12x12KitSize);
VK_CONSTANT(VKLetterKitSize);
VK_CONSTANT(VK4x6KitSize);
VK_CONSTANT(VK5x7KitSize);
VK_CONSTANT(VKNotApplicableKitSize);

// Licence kinds.
VK_CONSTANT(VKCommercialLicense);
VK_CONSTANT(VKCommercialExclusiveLicense);
VK_CONSTANT(VKCommercialNonExclusiveLicense);
VK_CONSTANT(VKPublicDomainLicense);

// Image types.
VK_CONSTANT(VKPaper);
VK_CONSTANT(VKFrame);
// Differs from VKAlphabetKitType in text as well as in name, so an image type is not mistaken for
// a kit type.
VK_CONSTANT(VKAlphabet);
VK_CONSTANT(VKPageTemplate);
VK_CONSTANT(VKAlbumTemplate);
VK_CONSTANT(VKWordArt);
VK_CONSTANT(VKEmbellishment);
VK_CONSTANT(VKQuickPage);
VK_CONSTANT(VKStamp);

// Embellishment subtypes.
VK_CONSTANT(VKMiscellaneous);
VK_CONSTANT(VKRibbon);
VK_CONSTANT(VKTag);
VK_CONSTANT(VKVellum);
VK_CONSTANT(VKBrad);
VK_CONSTANT(VKEyelet);
VK_CONSTANT(VKBow);
VK_CONSTANT(VKRicRac);
VK_CONSTANT(VKFastener);
VK_CONSTANT(VKTab);
VK_CONSTANT(VKStitching);
VK_CONSTANT(VKClip);
VK_CONSTANT(VKPhotoCorner);
VK_CONSTANT(VKPaperClip);
VK_CONSTANT(VKJournalBlock);
VK_CONSTANT(VKBottleCap);
VK_CONSTANT(VKButton);
VK_CONSTANT(VKEnvelope);
VK_CONSTANT(VKString);
VK_CONSTANT(VKBead);
VK_CONSTANT(VKWire);
VK_CONSTANT(VKFiber);
VK_CONSTANT(VKFlower);
VK_CONSTANT(VKGlitter);
VK_CONSTANT(VKLabel);
VK_CONSTANT(VKLeaf);
VK_CONSTANT(VKMosaicTile);
VK_CONSTANT(VKNailHead);
VK_CONSTANT(VKGemstone);
VK_CONSTANT(VKSafetyPin);
VK_CONSTANT(VKSequin);
VK_CONSTANT(VKSlide);
VK_CONSTANT(VKSnap);
VK_CONSTANT(VKZipper);
VK_CONSTANT(VKWiggleEyes);
VK_CONSTANT(VKYarn);
VK_CONSTANT(VKJelly);
VK_CONSTANT(VKSlider);
VK_CONSTANT(VKStaple);
VK_CONSTANT(VKPhotoTurn);
VK_CONSTANT(VKSticker);
VK_CONSTANT(VKSymbol);
VK_CONSTANT(VKBorder);

// Colour names.
VK_CONSTANT(VKBlue);
VK_CONSTANT(VKRed);
VK_CONSTANT(VKYellow);
VK_CONSTANT(VKOrange);
VK_CONSTANT(VKPurple);
VK_CONSTANT(VKGreen);
VK_CONSTANT(VKBlack);
VK_CONSTANT(VKWhite);
VK_CONSTANT(VKBrown);
VK_CONSTANT(VKGray);
VK_CONSTANT(VKPink);
VK_CONSTANT(VKSilver);
VK_CONSTANT(VKGold);
VK_CONSTANT(VKBronze);
VK_CONSTANT(VKCopper);
VK_CONSTANT(VKClear);

// Orientations.
VK_CONSTANT(VKPortrait);
VK_CONSTANT(VKLandscape);
VK_CONSTANT(VKSquare);

// Paper styles.
VK_CONSTANT(VKArtistic);
VK_CONSTANT(VKSolid);
VK_CONSTANT(VKStriped);
// A paper style, distinct from the kit type VKOverlayKitType.
VK_CONSTANT(VKOverlay);
VK_CONSTANT(VKPattern);
VK_CONSTANT(VKPlaid);
VK_CONSTANT(VKTexture);

// Folders of a kit package.
const QString ImagesFolder = QStringLiteral("Images");
// The folder names are written out without the macro because their texts differ from their
// identifiers.
const QString ThumbnailsFolder = QStringLiteral("Thumbnails");
// The text has an underscore and another word order than the identifier; it must match the folder
// on disk exactly.
const QString DetailedThumbnailsFolder = QStringLiteral("Thumbnails_Detailed");
