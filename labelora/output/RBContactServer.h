// The merge data of a document window: the merge fields and their attributes,
// the value of each field for a record, the records of a merge (selected
// contacts, the user's own card, imported rows, activity lines) and the lines
// of an activity report. The renderer asks it for all of them; the window
// controller derives from it and hands it the selection of its contact tables.
#pragma once

#include "labelora/model/RBDocumentWindowDelegate.h"
#include "labelora/output/RBActivityRecords.h"
#include "labelora/output/RBContactTable.h"
#include "labelora/output/RBMergeEnvironment.h"
#include "labelora/output/RBMergeFormats.h"
#include "labelora/output/RBPreformattedAddress.h"

#include "platform/addressbook/ABGroup.h"
#include "platform/addressbook/ABPerson.h"
#include "platform/foundation/Color.h"
#include "platform/foundation/FontDescriptor.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/BezierPath.h"
#include "platform/graphics/Image.h"
#include "platform/text/AttributedString.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class QPainter;
class RBBarcodeImage;
class RBDocument;
class RBImage;
class RBTextArea;

namespace platform {
class ABAddressBook;
class CalCalendarStore;
} // namespace platform

// Posted by the window's search field; user info "RBSearchTextStr".
extern const QString RBProcessSearchStringNotification; // "RBProcessSearchStringNotification"
extern const QString RBSearchTextStr; // "RBSearchTextStr"
// Posted when "My Person ID" changed.
extern const QString RBMePersonChangedNotification; // "RBMePersonChangedNotification"

class RBContactServer : public RBDocumentWindowDelegate {
public:
    using PersonList = QList<platform::ABPersonRef>;
    using GroupList = QList<platform::ABGroupRef>;

    // The shared address book and the default calendar store; the clock,
    // time zone and locale of the process.
    RBContactServer();
    // Another address book, calendar store and environment (tests).
    RBContactServer(platform::ABAddressBook* addressBook, platform::CalCalendarStore* calendarStore,
        RBMergeEnvironment environment);
    ~RBContactServer() override;
    RBContactServer(const RBContactServer&) = delete;
    RBContactServer& operator=(const RBContactServer&) = delete;

    // The design document of the window; null before one is set.
    RBDocument* rbDocument() const;
    // Expires when the server goes; renderers hold the server through it.
    std::weak_ptr<const int> lifetimeToken() const { return _lifetimeToken; }
    // Whether the document's layer is shown; the renderer draws only those.
    bool layerAtIndexIsVisible(qint64 index) const;
    const RBMergeEnvironment& environment() const { return _environment; }
    platform::ABAddressBook* addressBook() const { return _addressBook; }
    platform::CalCalendarStore* calendarStore() const { return _calendarStore; }

    // ---- Merge fields and their attributes ----

    // The first field record of the lists whose "fieldName" equals the name
    // ignoring case; empty when none.
    static QVariantMap fieldForFieldName(const QString& name, const QVariantList& searchArray);
    // The field from all five lists; isMyField tells whether it is taken
    // from the user's own card (also for a name no list knows).
    QVariantMap fieldForFieldName(const QString& name, bool* isMyField) const;
    // While one lives, the field lists stand still and each name is looked up
    // once (a page of labels asks for the same fields on every label).
    class FieldLookupScope {
    public:
        explicit FieldLookupScope(const RBContactServer* server);
        ~FieldLookupScope();
        FieldLookupScope(const FieldLookupScope&) = delete;
        FieldLookupScope& operator=(const FieldLookupScope&) = delete;

    private:
        const RBContactServer* _server;
        bool _outermost;
    };
    // Null when no list knows the name.
    QString propertyNameForFieldStr(const QString& name) const;
    // A new attribute dictionary for a field about to be inserted.
    QVariantMap fieldAttributeForFieldString(const QString& name) const;
    // A new run for the field at that position of the group named exactly so.
    std::optional<platform::AttributedString> fieldStringAtIndex(
        qint64 index, const QString& groupName, const QVariantList& array) const;
    platform::AttributedString preformattedAddressStringForFieldStr(
        const QString& name, bool isMyField) const;
    // A new text area holding the block, sized for the document's labels.
    std::shared_ptr<RBTextArea> textObjForPreformattedFieldStr(const QString& name) const;
    // Sets the three scan results from the design's graphics.
    void scanGraphicsForContactFields();
    bool foundOtherContactField() const { return _foundOtherContactField; }
    bool foundDeliveryAddress() const { return _foundDeliveryAddress; }
    bool isActivityReport() const override { return _foundActivityField; }
    // The font the application's font panel has selected, if any; used for preformatted blocks.
    virtual std::optional<platform::FontDescriptor> selectedFont() const { return std::nullopt; }
    virtual double zoomFactor() const { return 1.0; }
    // Whether the design canvas shows an envelope's postal regions (design
    // mode, an envelope, the canvas's postal guidelines on).
    virtual bool drawsPostalRegions() const { return false; }

    // ---- Field values of a contact (index -1: the user's own card) ----

    QString stringForStandardField(const QVariantMap& field, qint64 index) const;
    QString stringForCustomField(const QVariantMap& field, qint64 index) const;
    std::optional<platform::AttributedString> fieldStringForIdentityField(
        const QVariantMap& field, const QVariant& attribute, qint64 index, qint64 addressIndexOverride) const;
    QString stringForPhoneField(const QVariantMap& field, const QVariant& attribute, qint64 index) const;
    QString phoneFormatStringAtIndex(qint64 index) const;
    QString stringForDateField(const QVariantMap& field, const QVariant& attribute, qint64 index) const;
    QString stringForMultiDateField(const QVariantMap& field, const QVariant& attribute, qint64 index) const;
    QString dateStringForDate(const QDateTime& date, qint64 formatIndex) const;
    QString stringForTimeField(const QVariantMap& field, const QVariant& attribute, qint64 index) const;
    QString timeStringForDate(const QDateTime& date, qint64 formatIndex) const;
    QString stringForCounterField(
        const QVariantMap& field, const QVariant& attribute, qint64 currentIndex, qint64 totalCount) const;
    QString stringForImportField(const QVariantMap& field, qint64 recordIndex) const;
    platform::ImageRef imageForField(const QVariantMap& field, qint64 index) const;
    platform::ImageRef substituteImageForGraphic(RBImage& graphic, qint64 index) const;
    QString fullAddressStringForField(const QVariantMap& field, const platform::ABPersonRef& person) const;

    // ---- Contact records of a merge ----

    // The two contact tables; the window binds its widgets to them.
    RBContactTable& groupTable() { return _groupTable; }
    RBContactTable& personTable() { return _personTable; }
    // Rows: the group table shows "All", the groups, and a last row for
    // work-order contacts; the person table the subgroups, then the records.
    qint64 numberOfRowsInTableView(const RBContactTable& table) const;
    QString titleForRow(const RBContactTable& table, qint64 row) const;
    // "allGroup", "group", "person", "organization" or "selfPerson".
    QString imageNameForRow(const RBContactTable& table, qint64 row) const;

    // Fills the group list from the address book and processes the selection.
    void readAddressBook();
    void tableViewSelectionDidChange(const RBContactTable& table);
    void buildSelectedPeopleArray();
    // Taken only from the window's own search field.
    void processContactSearchStr(const platform::Notification& notification);
    // The identity the window's search field posts under.
    virtual const void* searchField() const { return this; }
    PersonList recordsMatchingSearchStr(const QString& text, const PersonList& source) const;
    static PersonList unionArray(const PersonList& first, const PersonList& second);
    qint64 numSelectedPeople();
    qint64 labelRepeatCount() const;
    void setLabelRepeatCount(qint64 count);
    platform::ABPersonRef mePerson() const;
    void mePersonChanged(const platform::Notification& notification);
    // The unique identifier of the record, null for none.
    QString contactUIDForIndex(qint64 index) const;
    // Shows the selection count ("1 person selected", "%d people selected").
    virtual void setSelectedPeopleCountText(const QString& text) { }
    const QString& selectedPeopleCountText() const { return _selectedPeopleCount; }
    // In preview mode the preview renders again after a change of the records.
    virtual void refreshPreviewForRecords() { }
    // The control-bar texts of design mode: asks for them and lays them out.
    virtual void updateDescriptionText() { }

    const PersonList& personArray() const { return _personArray; }
    const GroupList& groupArray() const { return _groupArray; }
    const GroupList& subgroupArray() const { return _subgroupArray; }
    const PersonList& selectedPeople() const { return _selectedPeople; }
    qint64 meIndex() const { return _meIndex; }

    // ---- Activity records of a report ----

    void reloadActivities();
    void loadActivitiesBetweenStartDate(const QDateTime& start, const QDateTime& end);
    void loadActivitiesFromWorkOrder();
    std::optional<platform::AttributedString> headerStringForActivity(qint64 line) const;
    QString stringForCalendarField(const QVariantMap& field, qint64 line);
    platform::ImageRef taskCheckoffImageForCurrentActivity() const;
    platform::ColorRef currentActivityColor() const;
    const RBActivityRecords& activities() const { return _activities; }

    // ---- Page decorations ----
    // Views are flipped (y downwards); rectangles are in view points.

    // The outline of all labels of a "labels" layout in the view bounds; none for other layouts.
    std::optional<platform::BezierPath> discLabelsPathForViewBounds(const QRectF& viewBounds) const;
    static platform::BezierPath roundedRectWithRect(const QRectF& rect, double radius);
    // The labels of a "labels" layout with a drop shadow.
    void drawUnderlay(const QRectF& clip, const QRectF& viewBounds) const;
    // Shading outside the labels and guides on screen, label outlines on paper.
    void drawOverlay(const QRectF& clip, const QRectF& viewBounds, bool printing) const;

    // ---- Page background and placeholder text ----

    void drawBackgroundColor(const QRectF& rect) const;
    void drawBackgroundImage(const QRectF& clip, const QRectF& viewBounds) const;
    void drawPlaceholderTextInViewBounds(const QRectF& viewBounds) const;

protected:
    // The window's title, for the date range an activity report appends.
    virtual QString windowTitle() const { return {}; }
    virtual void setWindowTitle(const QString& title) { }

private:
    struct FoundField {
        QVariantMap field;
        bool isMyField;
    };
    mutable std::optional<QHash<QString, FoundField>> _fieldLookups;

    // The envelope's recipient and sender regions left clear in the shaded page g.
    static void drawPostalRegions(QPainter& painter, const QRectF& g, double width, double height);
    RBPreformattedAddress preformattedAddress() const;
    // The card of a record index: the own card for -1, else the selected contact.
    platform::ABPersonRef personForIndex(qint64 index) const;
    platform::ImageRef pictureOfPerson(const platform::ABPersonRef& person) const;
    platform::ImageRef imageFromSetting(const QString& key) const;
    // The barcode's data from the record's address-book or imported field.
    void renewBarcodeData(RBBarcodeImage& barcode, qint64 index) const;
    const QVariantList& senderOrRecipientFields(qint64 index) const;
    void observe();

    platform::ABAddressBook* _addressBook = nullptr;
    platform::CalCalendarStore* _calendarStore = nullptr;
    RBMergeEnvironment _environment;
    RBMergeFormats _formats { _environment };

    bool _foundOtherContactField = false;
    bool _foundDeliveryAddress = false;
    bool _foundActivityField = false;

    GroupList _groupArray;
    PersonList _personArray;
    GroupList _subgroupArray;
    PersonList _selectedPeople;
    qint64 _meIndex = -1;
    QString _searchStr;
    mutable platform::ABPersonRef _mePerson;
    RBContactTable _groupTable;
    RBContactTable _personTable;
    QString _selectedPeopleCount;

    RBActivityRecords _activities;
    QString _originalActivityWindowTitle;

    platform::ScopedObserver _observer;
    std::shared_ptr<const int> _lifetimeToken = std::make_shared<const int>(0);
};
