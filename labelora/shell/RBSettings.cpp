/*
 * Supplies the default settings and prepares the application's global values and folders.
 * RBSetUpApplication drives the rest: it registers the defaults, reads the image resolution and
 * country, creates the support and cache folders, and then picks the designs folder through
 * RBChooseDesignsFolder. That choice depends only on its arguments and the file system, so it can
 * be run with any set of folders. The global paths are filled along the way and are not usable
 * before the set-up has run.
 */
#include "labelora/shell/RBSettings.h"

#include "labelora/model/RBDocument.h"
#include "platform/addressbook/ABAddressBook.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/StandardFolders.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPointF>
#include <QSizeF>
#include <QStandardPaths>

const QString RBBundleIdentifier = QStringLiteral("com.varimel.Labelora");

// These strings are null until RBSetUpApplication assigns them; a path joined to one before that
// would lack its folder part.
QString RBApplicationSupportPath;
QString RBDesignsFolderPath;
QString RBAutoRecoverFolderPath;
QString RBDefaultCountryCode;
RBAppController* RBSharedAppController = nullptr;

namespace {

const QString makerName = QStringLiteral("Varimel");
const QString designsName = QStringLiteral("Designs3");
// Serves both as the registered default and as the replacement for an out-of-range setting, so the
// two can't drift apart.
constexpr qint64 defaultImageQuality = 150;

// Adds a slash only where one is missing, so joined paths get no double slash. An empty path
// becomes "/", the root.
QString withSlash(const QString& path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

// False for a missing path and for a plain file of that name.
bool isFolder(const QString& path)
{
    return QFileInfo(path).isDir();
}

} // namespace

// The keys are plain strings repeated where the settings are read, such as "Bleed Size" in the
// printing pane and "Shapes Outline Height" in the shape controller. A key changed in one place
// still compiles but no longer finds its default, so change all uses together.
QVariantMap RBRegisteredDefaults(const QString& myPersonID)
{
    // The casts fix the type held in each QVariant: a bare 0 would be kept as an int, not as a
    // qint64 or double. Sizes and points are stored as strings made by the platform's geometry
    // functions.
    return {
        { QStringLiteral("New Preferences"), true },
        { QStringLiteral("Update Frequency"), qint64(1) },
        { QStringLiteral("Last Checked For Updates"), double(0) },
        { QStringLiteral("Check For Version 1 Files"), true },
        { QStringLiteral("AutoRecover Save Interval"), qint64(5) },
        { QStringLiteral("Units Type"), qint64(0) },
        { QStringLiteral("Grid Spacing"), double(9) },
        { QStringLiteral("Grid Guide Spacing"), qint64(8) },
        { QStringLiteral("Show Grid"), false },
        { QStringLiteral("Show Grid Below"), false },
        { QStringLiteral("Snap To Grid"), false },
        { QStringLiteral("Draw Dynamic Guides"), true },
        { QStringLiteral("Image Quality"), defaultImageQuality },
        { QStringLiteral("Show Group HUD Window"), true },
        { QStringLiteral("Print Quality"), qint64(300) },
        { QStringLiteral("Draw Crop Marks"), false },
        { QStringLiteral("Draw Label Outlines"), true },
        { QStringLiteral("Crop To Labels"), true },
        { QStringLiteral("Bleed Size"), qint64(0) },
        { QStringLiteral("Preferred Printer"), qint64(0) },
        { QStringLiteral("Draw Auxiliary Info"), qint64(3) },
        { QStringLiteral("Print Country"), qint64(2) },
        { QStringLiteral("Auto Delete Blank Lines"), true },
        { QStringLiteral("Envelope Automatic Alignment"), true },
        { QStringLiteral("Printer Loads Envelopes From Front"), true },
        { QStringLiteral("Envelopes Are Face Up"), true },
        { QStringLiteral("Envelope Feed Position"), qint64(1) },
        { QStringLiteral("Display First Name First"), true },
        { QStringLiteral("Contact Sort Field"), qint64(0) },
        { QStringLiteral("My Person ID"), myPersonID },
        { QStringLiteral("My Logo"), QByteArray() },
        { QStringLiteral("My Signature"), QByteArray() },
        { QStringLiteral("Table Font Size"), qint64(0) },
        { QStringLiteral("Column 1 Width"), double(100) },
        { QStringLiteral("Column 2 Width"), double(150) },
        { QStringLiteral("Show Unlock Info Sheet"), true },
        { QStringLiteral("Show Lock Info Sheet"), true },
        { QStringLiteral("Graphics Drawer Open"), qint64(-1) },
        { QStringLiteral("Graphics Drawer Selection"), qint64(0) },
        { QStringLiteral("Graphics Drawer Width"), double(211) },
        { QStringLiteral("Fields Drawer Width"), double(211) },
        { QStringLiteral("Scrapbook Drawer Width"), double(211) },
        { QStringLiteral("Text Drawer Width"), double(211) },
        { QStringLiteral("Fields Drawer Mode"), qint64(0) },
        { QStringLiteral("Shape Cell Size"), platform::stringFromSize(QSizeF(55, 55)) },
        { QStringLiteral("Scrapbook Cell Size"), platform::stringFromSize(QSizeF(60, 60)) },
        { QStringLiteral("Shapes Outline Height"), double(0) },
        { QStringLiteral("Favorites Outline Height"), double(65) },
        { QStringLiteral("Shapes Collection Index"), qint64(0) },
        { QStringLiteral("Favorites Collection Index"), qint64(0) },
        { QStringLiteral("Confirm Delete Favorite"), true },
        { QStringLiteral("Confirm Delete Favorite Collection"), true },
        { QStringLiteral("Confirm Delete Text Object"), true },
        { QStringLiteral("Layout Sheet Size"), platform::stringFromSize(QSizeF(704, 432)) },
        { QStringLiteral("Layout Sheet Document List Width"), double(200) },
        { QStringLiteral("Layout Sheet Selected Project Type String"), QString() },
        { QStringLiteral("Layout Sheet Selected Envelope Type String"), QString() },
        { QStringLiteral("Layout Sheet Selected Disc Type String"), QString() },
        { QStringLiteral("Layout Sheet A4 Paper Selected"), false },
        { QStringLiteral("Layout Sheet Selected Manufacturer"), qint64(0) },
        { QStringLiteral("Layout Sheet Selected Disc Manufacturer"), qint64(0) },
        { QStringLiteral("Layout Sheet Selected PaperCode"), QStringLiteral("5881") },
        { QStringLiteral("Layout Sheet Design File Path String"), QString() },
        { QStringLiteral("Layout Sheet Label Design File Path"), QString() },
        { QStringLiteral("Layout Sheet Envelope Design File Path"), QString() },
        { QStringLiteral("Layout Sheet Letterhead Design File Path"), QString() },
        { QStringLiteral("Layout Sheet Fax Design File Path"), QString() },
        { QStringLiteral("Layout Sheet Contact List Design File Path"), QString() },
        { QStringLiteral("Layout Sheet Activity Report Design File Path"), QString() },
        { QStringLiteral("Layout Sheet Invoice Design File Path"), QString() },
        { QStringLiteral("Show Contextual Inspector"), true },
        { QStringLiteral("Standalone Inspector Location"), platform::stringFromPoint(QPointF(-1, -1)) },
        { QStringLiteral("Smart Inspector Window Gap"), qint64(5) },
        { QStringLiteral("Crop Constraint Type"), qint64(0) },
        { QStringLiteral("Crop Constraint Custom Ratio"), platform::stringFromSize(QSizeF(6, 4)) },
        { QStringLiteral("Second Launch"), false },
        { QStringLiteral("Show Columns"), true },
        { QStringLiteral("Confirm Delete Field"), true },
        { QStringLiteral("Shape Document Index"), qint64(0) },
        { QStringLiteral("iPhoto Cell Size"), platform::stringFromSize(QSizeF(61, 81)) },
        { QStringLiteral("iPhoto Category Height"), double(51) },
        { QStringLiteral("Mask Cell Size"), platform::stringFromSize(QSizeF(61, 81)) },
        { QStringLiteral("Recent Layouts Array"), QVariantList() },
    };
}

qint64 RBImageQualitySetting()
{
    // Only the returned value is corrected; the stored one stays. 10 and 2400 pass, while 9 and
    // 2401 both give 150.
    const qint64 dpi
        = platform::UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("Image Quality"));
    return dpi >= 10 && dpi <= 2400 ? dpi : defaultImageQuality;
}

QString RBApplicationName()
{
    // RBSetUpApplication also uses this text as a folder name for support files, caches and
    // designs, so changing the translation changes where those are looked for.
    return platform::localizedString(QStringLiteral("Labelora"), QStringLiteral("Application Names"));
}

// Expects the maker and application folders side by side in a data folder. With "/data" and the
// name "Labelora" it tests "/data/Varimel", "/data/Labelora" and "/data/Labelora/Designs3", and
// returns "/data/Labelora/Designs3/". The order of the list decides when several folders qualify.
RBDesignsFolderChoice RBChooseDesignsFolder(const QStringList& systemDataFolders,
    const QString& userDataFolder, const QString& resourcePath, const QString& applicationName)
{
    for (const QString& data : systemDataFolders) {
        // The maker folder is only a condition here; it is not part of the returned path.
        const QString maker = withSlash(data) + makerName;
        const QString application = withSlash(data) + applicationName;
        const QString designs = application + QLatin1Char('/') + designsName;
        if (isFolder(maker) && isFolder(application) && isFolder(designs))
            return { withSlash(designs), false };
    }
    // For the user's folder the designs folder alone is enough; the maker folder is not tested.
    const QString user = withSlash(userDataFolder) + applicationName + QLatin1Char('/') + designsName;
    if (isFolder(user))
        return { withSlash(user), false };
    // The last resort is returned without testing that it exists, so the caller gets a path in
    // every case.
    return { withSlash(withSlash(resourcePath) + designsName), true };
}

void RBSetUpApplication()
{
    static bool done = false;
    if (done)
        return;
    // Set before the work starts, so a call made during the set-up returns at once instead of
    // starting it again. The flag has no lock, so calls should come from one thread.
    done = true;
    platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    // The address book's own card is not kept by the platform yet: no card.
    defaults.registerDefaults(RBRegisteredDefaults(QString()));
    // Must follow registerDefaults, because it reads "Image Quality" from the same defaults.
    RBCurrentImageDPI = RBImageQualitySetting();
    RBDefaultCountryCode = platform::ABAddressBook::defaultCountryCode(QLocale::system());

    const QString applicationName = RBApplicationName();
    platform::ensureFolder(platform::applicationSupportFolder(makerName));
    RBApplicationSupportPath = withSlash(platform::applicationSupportFolder(applicationName));
    platform::ensureFolder(RBApplicationSupportPath);
    const QString cache = platform::cachesFolder(applicationName);
    platform::ensureFolder(cache);
    // The recovery folder lies under the caches folder, not under application support. It is
    // created before RBDocument is told of it.
    RBAutoRecoverFolderPath = cache + QStringLiteral("/Temporary Files/");
    platform::ensureFolder(RBAutoRecoverFolderPath);
    RBDocument::setAutoRecoverFolder(RBAutoRecoverFolderPath);

    // path() drops the last component, so "/home/u/share/Varimel" gives "/home/u/share", the
    // folder that holds both the maker's and the application's folders.
    const QString userData = QFileInfo(platform::applicationSupportFolder(makerName)).path();
    QStringList systemData = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    // Qt's list of generic data locations also includes the user's own writable one. Without this
    // removal the user's folder could be taken as a system folder, and ahead of the real ones. The
    // comparison is on the exact path text.
    systemData.removeAll(userData);
    const RBDesignsFolderChoice designs = RBChooseDesignsFolder(
        systemData, userData, platform::Bundle::mainBundle().resourcePath(), applicationName);
    // Sets the value itself, which takes the place of the true registered above.
    if (designs.fromResources)
        defaults.setBool(false, QStringLiteral("Check For Version 1 Files"));
    RBDesignsFolderPath = designs.path;
}
