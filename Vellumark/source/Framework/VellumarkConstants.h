// The vocabulary of kit packages: each constant is both a key of contents.xml
// and a value stored under those keys, and its text is its own name.
#pragma once

#include <QString>

// Keys of the info dictionary and of the designer and owner dictionaries.
extern const QString VKName;
extern const QString VKKitType;
extern const QString VKKitSize;
extern const QString VKDescription;
extern const QString VKTags;
extern const QString VKDesigner;
extern const QString VKOwner;
extern const QString VKLicense;
extern const QString VKReleaseHistory;
extern const QString VKContactName;
extern const QString VKURL;
extern const QString VKEmailAddress;
extern const QString VKPhoneNumber;
extern const QString VKAddress;

// Keys of the licence dictionary.
extern const QString VKLicenseType;
extern const QString VKLicenseManufacturerSuggestedRetailPrice;
extern const QString VKLicenseRetailPriceCurrency;
extern const QString VKLicenseAgreement;
extern const QString VKLicenseCopyright;

// Keys of a release dictionary.
extern const QString VKReleaseDate;
extern const QString VKReleaseVersion;
extern const QString VKReleaseSummary;

// Key of the image list.
extern const QString VKObjects;

// Keys of an image dictionary and of a secondary-colour entry.
extern const QString VKType;
extern const QString VKSubType;
extern const QString VKFilename;
extern const QString VKPrimaryColor;
extern const QString VKPrimaryColorActual;
extern const QString VKSecondaryColors;
extern const QString VKOrientation;
extern const QString VKPaperType;
extern const QString VKNumberOfPictures;
extern const QString VKThumbnailFilename;
extern const QString VKDetailThumbnailFilename;
extern const QString VKColorActual;

// Keys for picture data, which the package reader and writer do not use.
extern const QString VKFilenameData;
extern const QString VKThumbnailData;
extern const QString VKDetailThumbnailData;

// Kit types.
extern const QString VKAlphabetKitType;
extern const QString VKCompleteKitType;
extern const QString VKEmbellishmentKitType;
extern const QString VKOverlayKitType;
extern const QString VKPaperKitType;
extern const QString VKQuickAlbumKitType;
extern const QString VKQuickPageKitType;
extern const QString VKStampKitType;
extern const QString VKTextureKitType;
extern const QString VKWordArtKitType;

// Kit sizes.
extern const QString VK12x12KitSize;
extern const QString VKLetterKitSize;
extern const QString VK4x6KitSize;
extern const QString VK5x7KitSize;
extern const QString VKNotApplicableKitSize;

// Licence kinds.
extern const QString VKCommercialLicense;
extern const QString VKCommercialExclusiveLicense;
extern const QString VKCommercialNonExclusiveLicense;
extern const QString VKPublicDomainLicense;

// Image types.
extern const QString VKPaper;
extern const QString VKFrame;
extern const QString VKAlphabet;
extern const QString VKPageTemplate;
extern const QString VKAlbumTemplate;
extern const QString VKWordArt;
extern const QString VKEmbellishment;
extern const QString VKQuickPage;
extern const QString VKStamp;

// Embellishment subtypes.
extern const QString VKMiscellaneous;
extern const QString VKRibbon;
extern const QString VKTag;
extern const QString VKVellum;
extern const QString VKBrad;
extern const QString VKEyelet;
extern const QString VKBow;
extern const QString VKRicRac;
extern const QString VKFastener;
extern const QString VKTab;
extern const QString VKStitching;
extern const QString VKClip;
extern const QString VKPhotoCorner;
extern const QString VKPaperClip;
extern const QString VKJournalBlock;
extern const QString VKBottleCap;
extern const QString VKButton;
extern const QString VKEnvelope;
extern const QString VKString;
extern const QString VKBead;
extern const QString VKWire;
extern const QString VKFiber;
extern const QString VKFlower;
extern const QString VKGlitter;
extern const QString VKLabel;
extern const QString VKLeaf;
extern const QString VKMosaicTile;
extern const QString VKNailHead;
extern const QString VKGemstone;
extern const QString VKSafetyPin;
extern const QString VKSequin;
extern const QString VKSlide;
extern const QString VKSnap;
extern const QString VKZipper;
extern const QString VKWiggleEyes;
extern const QString VKYarn;
extern const QString VKJelly;
extern const QString VKSlider;
extern const QString VKStaple;
extern const QString VKPhotoTurn;
extern const QString VKSticker;
extern const QString VKSymbol;
extern const QString VKBorder;

// Colour names.
extern const QString VKBlue;
extern const QString VKRed;
extern const QString VKYellow;
extern const QString VKOrange;
extern const QString VKPurple;
extern const QString VKGreen;
extern const QString VKBlack;
extern const QString VKWhite;
extern const QString VKBrown;
extern const QString VKGray;
extern const QString VKPink;
extern const QString VKSilver;
extern const QString VKGold;
extern const QString VKBronze;
extern const QString VKCopper;
extern const QString VKClear;

// Orientations.
extern const QString VKPortrait;
extern const QString VKLandscape;
extern const QString VKSquare;

// Paper styles.
extern const QString VKArtistic;
extern const QString VKSolid;
extern const QString VKStriped;
extern const QString VKOverlay;
extern const QString VKPattern;
extern const QString VKPlaid;
extern const QString VKTexture;

// Folders of a kit package.
extern const QString ImagesFolder; // "Images"
extern const QString ThumbnailsFolder; // "Thumbnails"
extern const QString DetailedThumbnailsFolder; // "Thumbnails_Detailed"
