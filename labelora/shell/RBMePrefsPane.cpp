/*
 * Lets the user choose which address book card is their own and keep a logo and a signature
 * picture in the user defaults. The list mirrors _personArray row by row, so every change to the
 * array has to go through reloadTable before a row is used as an index. Picture changes, whether
 * opened, cleared, created or made in the well, end in imageWellAction, which stores the bytes and
 * posts the change notification. The widgets are made in buildMainView, which must run before
 * mainViewDidLoad fills them.
 */
#include "labelora/shell/RBMePrefsPane.h"

#include "labelora/inspector/RBDragImageView.h"
#include "labelora/inspector/RBSearchField.h"
#include "labelora/output/RBContactRows.h"
#include "labelora/output/RBContactSearch.h"
#include "labelora/output/RBContactServer.h"
#include "labelora/output/RBContactSort.h"
#include "labelora/shell/RBPrefsPaneSupport.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/EPSImageRep.h"
#include "platform/graphics/ImageWriting.h"
#include "platform/graphics/PDFImageRep.h"

#include <QFileDialog>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QImageReader>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cmath>

using rb_prefs::defaults;
using rb_prefs::text;

namespace {

const QString myPersonKey = QStringLiteral("My Person ID");
const QString myLogoKey = QStringLiteral("My Logo");
const QString mySignatureKey = QStringLiteral("My Signature");
// The signature is drawn at 88 points and shown at an eighth of that, so it appears as 11-point
// text with eight times the detail.
constexpr double signaturePointSize = 88;
constexpr int signatureResolutionFactor = 8;

// A script face: fontconfig's choice for "cursive" when it is not the
// default face, else the default face in italics.
QFont signatureFont()
{
    QFont cursive;
    cursive.setStyleHint(QFont::Cursive);
    cursive.setFamilies({ QStringLiteral("cursive") });
    cursive.setPointSizeF(signaturePointSize);
    // QFontInfo reports the family actually matched, not the one asked for. If it equals the
    // default family, no separate script face was found and italics are used instead.
    const QString chosen = QFontInfo(cursive).family();
    QFont plain;
    plain.setPointSizeF(signaturePointSize);
    if (!chosen.isEmpty() && chosen != QFontInfo(plain).family()) {
        // Replaces the generic alias with the concrete family that was matched.
        cursive.setFamily(chosen);
        return cursive;
    }
    plain.setItalic(true);
    return plain;
}

} // namespace

// A null address book means the shared one, so the pointer is set from here on. The pane does not
// delete it.
RBMePrefsPane::RBMePrefsPane(platform::ABAddressBook* addressBook, QWidget* parent)
    : QKPreferencePane(parent)
    , _addressBook(addressBook ? addressBook : &platform::ABAddressBook::sharedAddressBook())
{
}

RBMePrefsPane::~RBMePrefsPane()
{
    // The field exists only after buildMainView, so a pane that was never shown has nothing to
    // clean up.
    if (_searchField)
        _searchField->cleanup();
}

void RBMePrefsPane::buildMainView()
{
    _contactsTable = new QListWidget(this);
    _searchField = new RBSearchField(QRect(0, 0, 200, RBSearchField::fieldHeight), this);
    _logoImageWell = new RBDragImageView(this);
    _signatureImageWell = new RBDragImageView(this);
    auto* makeMine = new QPushButton(text("Make This My Card"), this);
    auto* setLogo = new QPushButton(text("Choose\u2026"), this);
    auto* clearLogo = new QPushButton(text("Clear"), this);
    auto* setSignature = new QPushButton(text("Choose\u2026"), this);
    auto* clearSignature = new QPushButton(text("Clear"), this);
    auto* createSignature = new QPushButton(text("Create"), this);

    // The list spans rows 1 to 4 beside the two wells and their buttons. The signature well is
    // three columns wide because it has a third button, Create.
    auto* grid = new QGridLayout(this);
    grid->addWidget(_searchField, 0, 0);
    grid->addWidget(_contactsTable, 1, 0, 4, 1);
    grid->addWidget(makeMine, 5, 0);
    grid->addWidget(_logoImageWell, 1, 1, 1, 2);
    grid->addWidget(setLogo, 2, 1);
    grid->addWidget(clearLogo, 2, 2);
    grid->addWidget(_signatureImageWell, 3, 1, 1, 3);
    grid->addWidget(setSignature, 4, 1);
    grid->addWidget(clearSignature, 4, 2);
    grid->addWidget(createSignature, 4, 3);

    // Each well passes itself to the shared handler, which uses the pointer to pick the defaults
    // key.
    _logoImageWell->setAction([this] { imageWellAction(_logoImageWell); });
    _signatureImageWell->setAction([this] { imageWellAction(_signatureImageWell); });
    _searchField->setSearchHandler([this](const QString& search) { processSearchStr(search); });
    connect(makeMine, &QPushButton::clicked, this, [this] { makeMyCardAction(); });
    connect(setLogo, &QPushButton::clicked, this, [this] { setLogoButtonAction(); });
    connect(clearLogo, &QPushButton::clicked, this, [this] { clearLogoButtonAction(); });
    connect(setSignature, &QPushButton::clicked, this, [this] { setSignatureButtonAction(); });
    connect(clearSignature, &QPushButton::clicked, this, [this] { clearSignatureButtonAction(); });
    connect(createSignature, &QPushButton::clicked, this, [this] { createSignatureButtonAction(); });
}

// Rereads the people whenever the address book is changed from outside. Loading the wells only
// reads the defaults, so opening the pane posts no change.
void RBMePrefsPane::mainViewDidLoad()
{
    _observer.observe(platform::kABDatabaseChangedExternallyNotification, nullptr,
        [this](const platform::Notification&) { readAddressBook(); });
    readAddressBook();
    showStoredImage(_logoImageWell, myLogoKey);
    showStoredImage(_signatureImageWell, mySignatureKey);
    _searchField->makeFirstResponder();
}

void RBMePrefsPane::showStoredImage(RBDragImageView* well, const QString& key)
{
    const QByteArray data = defaults().objectForKey(key).toByteArray();
    // Data that make no picture leave the well empty and stay stored.
    well->setImage(data.isEmpty() ? nullptr : platform::Image::imageWithData(data));
    well->setContainsImage(well->image() != nullptr);
}

// ---- The people list ----

bool RBMePrefsPane::comparePeopleForSort(const platform::ABPersonRef& a, const platform::ABPersonRef& b)
{
    static const platform::Collator collator;
    // The field is read at each comparison, so a changed setting takes effect at the next reload.
    // A value of 3 sorts as 0 here. The strict "less than zero" gives equal contacts no order, as
    // the sort requires.
    const qint64 sortField = defaults().integerForKey(QStringLiteral("Contact Sort Field"));
    return compareContactsBySortField(*a, *b, sortField == 3 ? 0 : sortField, collator) < 0;
}

// The sort comes before the list is filled, so row n of the list is entry n of the array. Equal
// contacts keep the order they came in. Clearing the list drops the selection, and callers that
// want one must set it afterwards.
void RBMePrefsPane::reloadTable()
{
    std::stable_sort(_personArray.begin(), _personArray.end(), &RBMePrefsPane::comparePeopleForSort);
    _contactsTable->clear();
    for (qint64 row = 0; row < _personArray.size(); ++row)
        _contactsTable->addItem(titleForRow(row));
}

// Starts again from all people, then looks up the selection by id, since rows may have moved.
void RBMePrefsPane::readAddressBook()
{
    _personArray = PersonList(_addressBook->people().begin(), _addressBook->people().end());
    reloadTable();
    selectMePerson();
}

// Tries the card stored in the defaults first, then the address book's own "me" card. The fallback
// is only selected, not stored.
void RBMePrefsPane::selectMePerson()
{
    auto selectUniqueId = [this](const QString& uniqueId) {
        for (qint64 row = 0; row < _personArray.size(); ++row) {
            if (_personArray[row]->uniqueId() == uniqueId) {
                _contactsTable->setCurrentRow(int(row), QItemSelectionModel::ClearAndSelect);
                _contactsTable->scrollToItem(_contactsTable->item(int(row)));
                return true;
            }
        }
        return false;
    };
    const QString stored = defaults().stringForKey(myPersonKey);
    if (selectUniqueId(stored))
        return;
    const platform::ABPersonRef me = _addressBook->me();
    // Without a "me" card this repeats the search that has just failed, which leads to an empty
    // selection.
    if (!selectUniqueId(me ? me->uniqueId() : stored))
        _contactsTable->clearSelection();
}

RBMePrefsPane::PersonList RBMePrefsPane::recordsMatchingSearchStr(
    const QString& search, const PersonList& source) const
{
    return rb_contact_search::recordsMatchingSearchStr(
        _addressBook, search, source, platform::kABPrefixMatchCaseInsensitive);
}

// Each search starts from all people and not from the last result, so shortening the text brings
// contacts back. An empty search also restores the selection of the user's own card.
void RBMePrefsPane::processSearchStr(const QString& search)
{
    _contactsTable->clearSelection();
    _personArray = recordsMatchingSearchStr(
        search, PersonList(_addressBook->people().begin(), _addressBook->people().end()));
    reloadTable();
    if (search.isEmpty())
        selectMePerson();
}

// With first name "Ann" and last name "Lee" the title is "Ann Lee" or "Lee Ann", depending on the
// setting. If one of them is missing, the other stands alone without a space.
QString RBMePrefsPane::titleForRow(qint64 row) const
{
    if (row < 0 || row >= _personArray.size())
        return {};
    const platform::ABPerson& person = *_personArray[row];
    QString name;
    if (rb_contact_rows::showsAsCompany(person)) {
        name = person.valueForProperty(platform::kABOrganizationProperty).toString();
    } else {
        const QString first = person.valueForProperty(platform::kABFirstNameProperty).toString();
        const QString last = person.valueForProperty(platform::kABLastNameProperty).toString();
        if (first.isEmpty() || last.isEmpty())
            name = first.isEmpty() ? last : first;
        else
            name = defaults().boolForKey(QStringLiteral("Display First Name First"))
                ? first + QLatin1Char(' ') + last
                : last + QLatin1Char(' ') + first;
    }
    // Covers companies without an organization name as well as people without either name, so no
    // row is blank.
    return name.isEmpty()
        ? platform::localizedString(QStringLiteral("(No Name)"), QStringLiteral("Miscellaneous"))
        : name;
}

platform::ABPersonRef RBMePrefsPane::personWithUniqueId(const QString& uniqueId) const
{
    // The cast gives null for a record that is not a person, just as for a null record, so callers
    // need only one test.
    return std::dynamic_pointer_cast<platform::ABPerson>(_addressBook->recordForUniqueId(uniqueId));
}

// ---- The wells ----

QByteArray RBMePrefsPane::storedImageData(const platform::Image& image)
{
    // The first representation decides the format. EPS and PDF keep their own data and so stay
    // scalable; anything else is stored as a TIFF of the bitmap.
    const auto first = image.firstRepresentation();
    if (const auto* eps = dynamic_cast<const platform::EPSImageRep*>(first.get()))
        return eps->EPSRepresentation();
    if (const auto* pdf = dynamic_cast<const platform::PDFImageRep*>(first.get()))
        return pdf->PDFRepresentation();
    return platform::TIFFRepresentation(image.bitmap());
}

// An empty well stores empty data under its key, which showStoredImage reads back as no picture.
// The notification comes after the write, so a receiver that reads the defaults finds the new
// value.
void RBMePrefsPane::imageWellAction(RBDragImageView* well)
{
    const platform::ImageRef image = well->image();
    const QByteArray data = image ? storedImageData(*image) : QByteArray();
    defaults().setObject(data, well == _logoImageWell ? myLogoKey : mySignatureKey);
    well->setContainsImage(image != nullptr);
    rb_prefs::post(RBMePersonChangedNotification, this);
}

void RBMePrefsPane::setLogoButtonAction()
{
    // The file panel answers later, so the flag remembers which well the chosen file is for.
    _openLogoImage = true;
    runOpenPanel();
}

void RBMePrefsPane::setSignatureButtonAction()
{
    _openLogoImage = false;
    runOpenPanel();
}

void RBMePrefsPane::runOpenPanel()
{
    QStringList patterns;
    // Turns each format Qt can read into a pattern, such as "png" into "*.png". PDF and EPS are
    // added by hand because the platform classes handle them.
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns.append(QStringLiteral("*.") + QString::fromLatin1(format));
    patterns += { QStringLiteral("*.pdf"), QStringLiteral("*.eps") };
    auto* panel = new QFileDialog(window());
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setNameFilter(text(QStringLiteral("Images")) + QStringLiteral(" (")
        + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    panel->setWindowModality(Qt::WindowModal);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    // With the pane as context, Qt drops the connection if the pane is destroyed first. A
    // cancelled panel gives an empty list and changes nothing.
    connect(panel, &QFileDialog::finished, this, [this, panel](int result) {
        const QStringList files = result == QDialog::Accepted ? panel->selectedFiles() : QStringList();
        if (!files.isEmpty())
            openPanelDidEnd(files.first());
    });
    // Returns at once; the result arrives in the handler above, and the panel deletes itself after
    // closing.
    panel->open();
}

void RBMePrefsPane::openPanelDidEnd(const QString& path)
{
    RBDragImageView* well = _openLogoImage ? _logoImageWell : _signatureImageWell;
    // A file that makes no picture empties the well and stores empty data.
    well->setImage(platform::Image::imageWithContentsOfFile(path));
    imageWellAction(well);
}

void RBMePrefsPane::clearLogoButtonAction()
{
    _logoImageWell->setImage(nullptr);
    imageWellAction(_logoImageWell);
}

void RBMePrefsPane::clearSignatureButtonAction()
{
    _signatureImageWell->setImage(nullptr);
    imageWellAction(_signatureImageWell);
}

// Clearing a list's selection can leave its current row set, so the item must also be selected.
// The range test comes first, which ensures that there is a current item to ask.
void RBMePrefsPane::makeMyCardAction()
{
    const int row = _contactsTable->currentRow();
    if (row < 0 || row >= _personArray.size() || !_contactsTable->currentItem()->isSelected())
        return;
    // Stores the id and not the row, because rows change with sorting and searching.
    defaults().setObject(_personArray[row]->uniqueId(), myPersonKey);
    rb_prefs::post(RBMePersonChangedNotification, this);
}

platform::ImageRef RBMePrefsPane::signatureImage(const QString& name)
{
    const QFont font = signatureFont();
    const QFontMetricsF metrics(font);
    const QSizeF textSize(metrics.horizontalAdvance(name), metrics.height());
    // Rounds up so that a fraction of a pixel is not cut off. An empty name has no width and gives
    // a null image.
    const QSize pixels(int(std::ceil(textSize.width())), int(std::ceil(textSize.height())));
    if (pixels.isEmpty())
        return nullptr;
    QImage bitmap(pixels, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::transparent);
    // One pixel per point of the text; the picture's nominal size is an eighth of it.
    const int dotsPerMeter = int(std::lround(72.0 * signatureResolutionFactor / 0.0254));
    // Eight times 72 is 576 pixels per inch, or 22677 per metre after rounding.
    bitmap.setDotsPerMeterX(dotsPerMeter);
    bitmap.setDotsPerMeterY(dotsPerMeter);
    {
        // The inner block ends the painter before the bitmap is encoded below.
        QPainter painter(&bitmap);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(font);
        painter.setPen(Qt::black);
        // Text is placed by its baseline, so the ascent moves the top of the line to the top edge.
        painter.drawText(QPointF(0, metrics.ascent()), name);
    }
    platform::ImageRef image = platform::Image::imageWithData(platform::TIFFRepresentation(bitmap));
    if (image) {
        // A text of 400 by 104 pixels gets a nominal size of 50 by 13.
        image->setSize(textSize / signatureResolutionFactor);
        image->setDataRetained(true);
    }
    return image;
}

// Clears first, so the old signature is gone even if no new one can be made. The name comes from
// the stored card, not from the row selected in the list, and both first and last name are needed.
void RBMePrefsPane::createSignatureButtonAction()
{
    clearSignatureButtonAction();
    const platform::ABPersonRef person = personWithUniqueId(defaults().stringForKey(myPersonKey));
    if (!person)
        return;
    const QString first = person->valueForProperty(platform::kABFirstNameProperty).toString();
    const QString last = person->valueForProperty(platform::kABLastNameProperty).toString();
    if (first.isEmpty() || last.isEmpty())
        return;
    // The two trailing spaces count towards the measured width, so the bitmap extends past the
    // last letter. Passing both names to one arg call keeps a "%2" inside the first name from
    // being replaced.
    _signatureImageWell->setImage(signatureImage(QStringLiteral("%1 %2  ").arg(first, last)));
    imageWellAction(_signatureImageWell);
}
