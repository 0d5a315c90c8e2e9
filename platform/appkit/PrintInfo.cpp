// Print info settings and their archive form.
#include "platform/appkit/PrintInfo.h"

#include "platform/appkit/PaperSizes.h"

#include <cmath>

namespace platform {

const QString PrintCopies = QStringLiteral("NSCopies");
const QString PrintAllPages = QStringLiteral("NSAllPages");
const QString PrintFirstPage = QStringLiteral("NSFirstPage");
const QString PrintLastPage = QStringLiteral("NSLastPage");

namespace {

const QString PrintInfoClass = QStringLiteral("NSPrintInfo");

bool isPaperLength(double value)
{
    return std::isfinite(value) && value > 0 && value <= MaximumPaperSide;
}

// Unlike a paper side, a margin may be 0.
bool isMargin(double value)
{
    return std::isfinite(value) && value >= 0 && value <= MaximumPaperSide;
}

bool isScalingFactor(double value)
{
    return std::isfinite(value) && value > 0;
}

// The keys must stay the same as those decodePrintInfo reads. Enums are stored as their integers,
// so renumbering one would change the meaning of existing archives.
ArchiveFields encodePrintInfo(const ArchiveValue& value)
{
    const auto info = value.value<PrintInfo>();
    return {
        { QStringLiteral("paperWidth"), info.paperSize().width() },
        { QStringLiteral("paperHeight"), info.paperSize().height() },
        { QStringLiteral("orientation"), int(info.orientation()) },
        { QStringLiteral("leftMargin"), info.leftMargin() },
        { QStringLiteral("rightMargin"), info.rightMargin() },
        { QStringLiteral("topMargin"), info.topMargin() },
        { QStringLiteral("bottomMargin"), info.bottomMargin() },
        { QStringLiteral("scalingFactor"), info.scalingFactor() },
        { QStringLiteral("printerName"), info.printer().name() },
        { QStringLiteral("printerType"), info.printer().type() },
        { QStringLiteral("horizontalPagination"), int(info.horizontalPagination()) },
        { QStringLiteral("verticalPagination"), int(info.verticalPagination()) },
        { QStringLiteral("horizontallyCentered"), info.isHorizontallyCentered() },
        { QStringLiteral("verticallyCentered"), info.isVerticallyCentered() },
        { QStringLiteral("dictionary"), info.dictionary() },
    };
}

// The range is tested before the cast, so 3 gives nullopt rather than a mode without a name. Clip
// has to remain the highest value, or the bound must move with the enum.
std::optional<PrintingPaginationMode> paginationField(const ArchiveFields& fields, const QString& key)
{
    const auto mode = archiveIntegerField(fields, key);
    if (!mode || *mode < 0 || *mode > int(PrintingPaginationMode::Clip))
        return std::nullopt;
    return PrintingPaginationMode(*mode);
}

// All or nothing: a missing, mistyped or out-of-range field fails the whole archive instead of
// falling back to a default.
ArchiveValue decodePrintInfo(const ArchiveFields& fields, Error* error)
{
    const auto width = archiveNumberField(fields, QStringLiteral("paperWidth"));
    const auto height = archiveNumberField(fields, QStringLiteral("paperHeight"));
    const auto orientation = archiveIntegerField(fields, QStringLiteral("orientation"));
    const auto printerName = archiveStringField(fields, QStringLiteral("printerName"));
    const auto printerType = archiveStringField(fields, QStringLiteral("printerType"));
    const auto horizontal = paginationField(fields, QStringLiteral("horizontalPagination"));
    const auto vertical = paginationField(fields, QStringLiteral("verticalPagination"));
    const auto hCentered = archiveBoolField(fields, QStringLiteral("horizontallyCentered"));
    const auto vCentered = archiveBoolField(fields, QStringLiteral("verticallyCentered"));
    const QVariant dictionary = fields.value(QStringLiteral("dictionary"));
    // The && chain tests the optional before *orientation is read; 0 and 1 are the two values of
    // PaperOrientation.
    bool valid = width && height && orientation && (*orientation == 0 || *orientation == 1) && printerName
        && printerType && horizontal && vertical && hCentered && vCentered
        && dictionary.typeId() == QMetaType::QVariantMap;

    PrintInfo info;
    if (valid) {
        // The stored size is already turned for the stored orientation; the
        // paper's name follows from the size.
        info.setOrientation(PaperOrientation(*orientation));
        // Has to follow setOrientation, which turns whatever size is there. In the other order a
        // stored landscape size of 792 x 612 would be turned back to 612 x 792.
        valid = info.setPaperSize(QSizeF(*width, *height));
    }
    // The setters do the range checks, so the archive obeys the same limits as live changes. Once
    // valid is false, && stops further dereferencing and setting.
    for (const auto& [key, setter] : { std::pair { "leftMargin", &PrintInfo::setLeftMargin },
             std::pair { "rightMargin", &PrintInfo::setRightMargin },
             std::pair { "topMargin", &PrintInfo::setTopMargin },
             std::pair { "bottomMargin", &PrintInfo::setBottomMargin },
             std::pair { "scalingFactor", &PrintInfo::setScalingFactor } }) {
        const auto number = archiveNumberField(fields, QString::fromLatin1(key));
        valid = valid && number && (info.*setter)(*number);
    }
    if (!valid) {
        setError(error, archiveCorruptError(QStringLiteral("The archived print info is not valid.")));
        return {};
    }
    // These setters check nothing and the optionals are dereferenced freely, so this part must
    // stay below the validity test.
    info.setPrinter(Printer(*printerName, *printerType));
    info.setHorizontalPagination(*horizontal);
    info.setVerticalPagination(*vertical);
    info.setHorizontallyCentered(*hCentered);
    info.setVerticallyCentered(*vCentered);
    info.dictionary() = dictionary.toMap();
    return QVariant::fromValue(info);
}

} // namespace

PrintInfo::PrintInfo()
{
    // The member initialisers have already set Portrait, so the size is taken unturned; they also
    // supply the other defaults.
    setPaperName(QStringLiteral("Letter"));
}

PrintInfoRef PrintInfo::sharedPrintInfo()
{
    // Created on the first call. Callers get the same object, so a change made through one pointer
    // is seen through the others.
    static PrintInfoRef shared = std::make_shared<PrintInfo>();
    return shared;
}

void PrintInfo::setSharedPrintInfo(PrintInfoRef printInfo)
{
    // Copies the contents into the existing object instead of replacing the pointer, so references
    // handed out earlier see the new settings. The caller's own object stays separate.
    if (printInfo)
        *sharedPrintInfo() = *printInfo;
}

bool PrintInfo::setPaperName(const QString& name)
{
    const auto size = paperSizeForName(name);
    if (!size)
        return false;
    _paperName = name;
    // The named size is taken as portrait: Letter, 612 x 792, becomes 792 x 612 in landscape.
    _paperSize = _orientation == PaperOrientation::Landscape ? size->transposed() : *size;
    return true;
}

bool PrintInfo::setPaperSize(const QSizeF& size)
{
    if (!isPaperLength(size.width()) || !isPaperLength(size.height()))
        return false;
    _paperSize = size;
    _paperName = paperNameForSize(size);
    return true;
}

void PrintInfo::setOrientation(PaperOrientation orientation)
{
    // Turning is a toggle, so without this return a second call with Landscape would swap the
    // sides back.
    if (orientation == _orientation)
        return;
    _orientation = orientation;
    _paperSize.transpose();
}

bool PrintInfo::setScalingFactor(double factor)
{
    if (!isScalingFactor(factor))
        return false;
    _scalingFactor = factor;
    return true;
}

// Serves the four margin setters, which pass their own member as the field. Each margin is checked
// alone, so left and right together may still exceed the paper's width; placePage tests for that.
bool PrintInfo::setMargin(double& field, double margin)
{
    if (!isMargin(margin))
        return false;
    field = margin;
    return true;
}

QPageLayout PrintInfo::pageLayout() const
{
    const bool landscape = _orientation == PaperOrientation::Landscape;
    // QPageLayout takes a portrait page size and applies the orientation itself. The stored size
    // is therefore turned back first, 792 x 612 to 612 x 792, or landscape would be applied twice.
    const QSizeF portrait = landscape ? _paperSize.transposed() : _paperSize;
    return QPageLayout(pageSizeForPaper(_paperName, portrait),
        landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(), QPageLayout::Point);
}

void PrintInfo::registerArchiveCodec()
{
    // The static's initialiser runs once, however often the archive helpers call this.
    static const bool registered = [] {
        ArchiveCodecRegistry::registerCodec<PrintInfo>(PrintInfoClass, encodePrintInfo, decodePrintInfo);
        return true;
    }();
    (void)registered;
}

QByteArray PrintInfo::archivedData(ArchiveKind kind, Error* error) const
{
    registerArchiveCodec();
    return archivedDataWithRootObject(QVariant::fromValue(*this), kind, error);
}

PrintInfoRef PrintInfo::printInfoWithArchivedData(const QByteArray& data, ArchiveKind kind, Error* error)
{
    registerArchiveCodec();
    const ArchiveValue value = unarchiveObjectWithData(data, kind, error);
    if (!value.isValid())
        return nullptr;
    // A readable archive may have some other root object. Without this test value<PrintInfo>()
    // would quietly give a default print info for it.
    if (value.metaType() != QMetaType::fromType<PrintInfo>()) {
        setError(error, archiveCorruptError(QStringLiteral("The archive holds no print info.")));
        return nullptr;
    }
    return std::make_shared<PrintInfo>(value.value<PrintInfo>());
}

} // namespace platform
