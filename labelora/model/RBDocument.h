// A design document: owns the pages, layers and graphics of one design, the
// paper layout and the other document-wide settings, and the undo manager
// that records every change made to them. It reads and writes design
// packages and keeps an auto-recover copy while it is open.
#pragma once

#include "labelora/model/RBCalEvent.h"
#include "labelora/model/RBCalTask.h"
#include "labelora/model/RBDesignPackage.h"
#include "labelora/model/RBDocumentWindowDelegate.h"
#include "labelora/model/RBGraphicOwner.h"
#include "labelora/model/RBPlaceholderStyle.h"
#include "labelora/model/RBWorkOrder.h"

#include "platform/addressbook/ABPerson.h"

#include "platform/appkit/Document.h"
#include "platform/foundation/Color.h"
#include "platform/foundation/FontDescriptor.h"
#include "platform/text/LayoutManagerDelegate.h"
#include "platform/text/TextStorage.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class RBGraphic;
class RBPrintRenderer;
class RBPrintingService;

namespace platform {
class BackgroundTask;
class Timer;
} // namespace platform

// Posted by the document when every canvas must redraw; object: the document.
extern const QString RBRedrawGraphicViews; // "RBRedrawGraphicViews"
// Observed: the setting "AutoRecover Save Interval" changed.
extern const QString RBAutoRecoverIntervalChanged; // "RBAutoRecoverIntervalChanged"
// Observed: the setting "Image Quality" changed.
extern const QString RBImageQualityChanged; // "RBImageQualityChanged"
// Observed: a renderer asks for the flow's containers of its pages.
extern const QString RBCreateMultitextContainersNotification; // "RBCreateMultitextContainersNotification"

// Document types.

// The screen resolution of pictures in dots per inch, process-wide.
extern qint64 RBCurrentImageDPI;

class RBDocument : public platform::Document, public RBGraphicOwner {
public:
    // ---- Construction and lifetime ----

    RBDocument();
    ~RBDocument() override;

    // The window controller that makeWindowControllers adds; set by the application.
    using WindowControllerFactory = std::function<std::unique_ptr<RBDocumentWindowDelegate>()>;
    static void setWindowControllerFactory(WindowControllerFactory factory);
    void makeWindowControllers() override;
    // The first window controller, or null.
    RBDocumentWindowDelegate* windowController() const;

    // Stops the timer, drops undo actions, observations and deferred calls, then closes.
    void close() override;
    void removeRetainers();

    // The document's undo manager, for the document and its graphics.
    platform::UndoManager* undoManager() override { return platform::Document::undoManager(); }

    // ---- Pages ----

    qint64 numPages() const { return _graphics.size(); }
    // The layers of the page, null when there is no such page.
    const RBPage* graphicsOnPage(qint64 page) const;
    const RBGraphicsStore& graphicsArray() const { return _graphics; }
    // Plain edits of the page list, without undo or checks.
    void addPageWithGraphics(const RBPage& page);
    void insertPageWithGraphics(const RBPage& page, qint64 index);
    void removePageAtIndex(qint64 index);

    // ---- Graphics ----
    // Out-of-range page, layer or index beeps and changes nothing.

    void insertGraphic(const RBGraphicRef& graphic, qint64 index, qint64 layer, qint64 page);
    void removeGraphicAtIndex(qint64 index, qint64 layer, qint64 page);
    void removeGraphic(const RBGraphicRef& graphic, qint64 layer, qint64 page);
    // toIndex is a gap counted before the move: 0 in front of all, the count behind all.
    void moveGraphic(const RBGraphicRef& graphic, qint64 toIndex, qint64 layer, qint64 page);
    void setGraphics(const RBPage& layers, qint64 page);

    // Asks the windows to draw the graphic again where it is shown.
    void invalidateGraphic(const RBGraphic* graphic) override;
    void invalidateGraphic(const RBGraphic* graphic, qint64 layer, qint64 page);
    // Also told of every redraw request (for hosts without a window).
    void setInvalidateGraphicHandler(std::function<void(const RBGraphic*)> handler);

    // ---- Layers ----

    qint64 layerCount() const { return _layerNameArray.size(); }
    QString layerNameAtIndex(qint64 index) const;
    void replaceLayerNameAtIndex(qint64 index, const QString& name);
    qint64 selectedLayerIndex() const { return _selectedLayerIndex; }
    void setSelectedLayerIndex(qint64 index);
    // An index past the flags adds one visible flag and one name "New Layer".
    bool layerAtIndexIsVisible(qint64 index);
    void showLayerAtIndex(qint64 index, bool show);
    void insertLayerWithName(const QString& name, qint64 index);
    void deleteLayerAtIndex(qint64 index);
    void duplicateLayerAtIndex(qint64 index);
    void moveLayerAtIndex(qint64 from, qint64 to);
    // Moves the listed graphics (every graphic without a list) on every page.
    void moveGraphics(const std::optional<RBLayer>& graphics, qint64 fromLayer, qint64 toLayer);
    void deleteGraphicsOnLayer(qint64 layer);

    // ---- Bounds of a list of graphics ----

    static QRectF drawingBoundsForGraphics(const RBLayer& graphics);
    static QRectF shadowBoundsForGraphics(const RBLayer& graphics);
    static QRectF boundsForGraphics(const RBLayer& graphics);

    // ---- Change tracking ----

    // A change named "Selection Change" never marks the design edited; a
    // cleared count (a save) also ends the undo history.
    void updateChangeCount(platform::DocumentChangeType change) override;
    bool isDocumentEdited() const override;
    void resetChangeCount();
    void resetThenSetChangeCount();
    // For the actions "saveDocument:" and "revertDocumentToSaved:"; others are enabled.
    bool validateMenuItem(const QString& action) const;
    bool shouldRunSavePanelWithAccessoryView() const { return false; }

    // ---- Settings: layout record and page setup ----

    // The paper layout record; callers may change entries in place.
    QVariantMap& dimensionInfo() { return _dimensionInfo; }
    const QVariantMap& dimensionInfo() const { return _dimensionInfo; }
    // Undoable ("Change Dimensions"); replaces the entries and refreshes the windows.
    void setDimensionInfo(const QVariantMap& layout);
    qint64 dimensionType() const;
    QSizeF documentSize() const;
    QSizeF editableDocumentSize() const;

    // The document's own copy of the page setup.
    platform::PrintInfoRef printInfo() override;
    // Re-lays the design out when the orientation no longer fits its label type.
    void setPrintInfo(platform::PrintInfoRef printInfo) override;
    // Sets the page setup without re-laying anything out.
    void ourSetPrintInfo(platform::PrintInfoRef printInfo);

    // ---- Settings: background and its placeholder ----

    platform::ColorRef backgroundColor() const { return _backgroundColor; }
    void setBackgroundColor(const platform::ColorRef& color);
    bool drawBackgroundColor() const { return _drawBackgroundColor; }
    void setDrawBackgroundColor(bool draw);
    bool printBackgroundColor() const { return _printBackgroundColor; }
    void setPrintBackgroundColor(bool print);
    qint64 backgroundImageScaling() const { return _backgroundImageScaling; }
    void setBackgroundImageScaling(qint64 scaling);
    double backgroundImageTransparency() const { return _backgroundImageTransparency; }
    void setBackgroundImageTransparency(double transparency);
    bool hasBackgroundPlaceholder() const { return _hasBackgroundPlaceholder; }
    void setHasBackgroundPlaceholder(bool placeholder);
    const RBPlaceholderStyle& placeholderStyle() const { return _placeholderStyle; }
    QString placeholderLabel() const { return _placeholderStyle.label; }
    void setPlaceholderLabel(const QString& label);
    qint64 placeholderLabelPosition() const { return _placeholderStyle.labelPosition; }
    void setPlaceholderLabelPosition(qint64 position);
    bool placeholderLabelIsVertical() const { return _placeholderStyle.labelIsVertical; }
    void setPlaceholderLabelIsVertical(bool vertical);
    platform::ColorRef placeholderLabelColor() const { return _placeholderStyle.labelColor; }
    void setPlaceholderLabelColor(const platform::ColorRef& color);
    platform::ColorRef placeholderColor() const { return _placeholderStyle.color; }
    void setPlaceholderColor(const platform::ColorRef& color);
    qint64 placeholderPatternIndex() const { return _placeholderStyle.patternIndex; }
    void setPlaceholderPatternIndex(qint64 index);

    // ---- Settings: project, envelope, print extras, imported text, activity report ----

    QVariantMap projectDescription() const { return _projectDescription.value_or(QVariantMap()); }
    void setProjectDescription(const std::optional<QVariantMap>& description);
    qint64 postnetBarcodeLocation() const { return _postnetBarcodeLocation; }
    void setPostnetBarcodeLocation(qint64 location) { _postnetBarcodeLocation = location; }
    qint64 FIMType() const { return _FIMType; }
    void setFIMType(qint64 type) { _FIMType = type; }
    qint64 drawAuxiliaryInfo() const { return _drawAuxiliaryInfo; }
    void setDrawAuxiliaryInfo(qint64 code, bool updateUserDefaults);
    qint64 labelRepeatCount() const { return _labelRepeatCount; }
    void setLabelRepeatCount(qint64 count);

    void setImportTextArray(const std::optional<QStringList>& rows, qint64 numImportColumns);
    std::optional<QStringList> importTextArrayAndColumnCount(qint64* numImportColumns) const;
    // Null when there is no such string.
    QString stringForImportColumn(qint64 column, qint64 recordIndex) const;

    // The start is kept at 0:00:00 and the end at 23:59:59 of its day, local time.
    QDateTime activityStartDate() const { return _activityStartDate; }
    void setActivityStartDate(const QDateTime& date);
    QDateTime activityEndDate() const { return _activityEndDate; }
    void setActivityEndDate(const QDateTime& date);
    std::optional<QVariantList> calendarsEnabledArray() const { return _calendarsEnabledArray; }
    void setCalendarsEnabledArray(const std::optional<QVariantList>& calendars);
    qint64 calendarColorTextType() const { return _calendarColorTextType; }
    void setCalendarColorTextType(qint64 type);
    bool showEvents() const { return _showEvents; }
    void setShowEvents(bool show);
    bool showTasks() const { return _showTasks; }
    void setShowTasks(bool show) { _showTasks = show; }
    bool insertActivityDate() const { return _insertActivityDate; }
    void setInsertActivityDate(bool insert);
    bool insertActivityBlankLine() const { return _insertActivityBlankLine; }
    void setInsertActivityBlankLine(bool insert);
    platform::FontDescriptor activityHeaderFont() const { return _activityHeaderFont; }
    void setActivityHeaderFont(const platform::FontDescriptor& font);
    platform::ColorRef activityHeaderColor() const { return _activityHeaderColor; }
    void setActivityHeaderColor(const platform::ColorRef& color);
    qint64 activityHeaderHAlignment() const { return _activityHeaderHAlignment; }
    void setActivityHeaderHAlignment(qint64 alignment);
    qint64 activityHeaderVAlignment() const { return _activityHeaderVAlignment; }
    void setActivityHeaderVAlignment(qint64 alignment);

    // ---- Linked text flow ----
    // One text may run through a chain of text boxes over several pages. The
    // document owns the text and its layout manager, and from the layout it
    // learns when the text overflows the last box or leaves trailing pages
    // empty: in design mode the window then adds or removes a page on a later
    // turn of the run loop (closing the document cancels that); in preview
    // mode the renderer is told.

    // Makes an empty flow when there is none.
    void createMultitextStorage();
    // Gives the flow text a layout manager that reports to the document.
    void setupMultitextStorage();
    void deleteMultitextStorage();
    // The flow's layout manager moves onto the new text, which replaces the old.
    void setMultitextStorage(const std::shared_ptr<platform::TextStorage>& storage);
    std::shared_ptr<platform::TextStorage> multitextStorage() const override { return _multitextStorage; }
    // The first layout manager of the flow text; null without a flow.
    std::shared_ptr<platform::LayoutManager> multitextLayoutManager() const override;
    // The flow's text boxes on the page, over all layers; 0 for a page that does not exist.
    qint64 numMultitextContainersOnPage(qint64 page) const;
    // The page whose flow the page continues; the list starts as one entry 0.
    void setParentPageNum(qint64 number, qint64 page);
    qint64 parentPageNumForPage(qint64 page) const;
    // Told by the flow's layout manager; queues the page changes.
    void layoutManagerDidCompleteLayoutForTextContainer(
        platform::LayoutManager& layoutManager, platform::TextContainer* container, bool atEnd);
    // The deferred page changes; each does nothing unless it is pending.
    void multitextAddPage();
    void removePagesAfterContainerIndex(qint64 index);
    bool multitextAddPagePending() const { return _doMultitextAddPage; }
    bool multitextRemovePagePending() const { return _doMultitextRemovePage; }
    // Trims the containers and the parent-page list back to the document's own pages.
    void resetTextContainers();
    // For a renderer: the containers are made anew, one per flow box on as
    // many of the document's pages as the array holds.
    void createMultitextContainersForArray(const RBGraphicsStore& pages);

    // ---- Design package ----

    std::vector<platform::DocumentType> documentTypes() const override;
    // The type of an extension; unknown extensions are labels.
    static QString documentTypeStringForExtension(const QString& extension);
    QString typeForExtension(const QString& extension) const override
    {
        return documentTypeStringForExtension(extension);
    }
    static bool isDesignType(const QString& type);
    // The extension that fits the layout record.
    QString docExtensionForSelectedCardType() const;

    // {"GraphicsList": pages of layers of graphic dictionaries}, or of the flat list.
    static QVariantMap dictionaryForGraphics(const RBGraphicsStore& pages);
    static QVariantMap dictionaryForGraphics(const RBLayer& graphics);
    // The property list in the data; nullopt and an error when it is not a dictionary.
    static std::optional<QVariantMap> dictionaryFromDocumentData(
        const QByteArray& data, platform::Error* error);
    static RBGraphicsList graphicsFromDocumentDictionary(const QVariantMap& dictionary);
    // Graphics data of the pasteboard, and the picture of copied graphics (RBGraphicsPasteboardData).
    static QByteArray dataForGraphics(const RBLayer& graphics);
    static QByteArray dataForGraphics(const RBGraphicsStore& pages);
    static RBGraphicsList graphicsForData(const QByteArray& data);
    static QByteArray TIFFRepresentationForGraphics(const RBLayer& graphics);

    QByteArray documentData();
    // Empty for the types that are not designs.
    QByteArray dataRepresentationOfType(const QString& type);
    bool loadDataRepresentation(const QByteArray& data, const QString& type, platform::Error* error);

    bool readFromFile(const QString& path, const QString& type, platform::Error* error) override;
    bool writeToFile(const QString& path, const QString& type, platform::Error* error) override;
    bool writeWithBackupToFile(const QString& path, const QString& type, platform::SaveOperation operation,
        platform::Error* error) override;
    bool initWithContentsOfFile(const QString& path, const QString& type, platform::Error* error) override;
    bool openedExistingFile() const { return _openedExistingFile; }
    // The "Spotlight" dictionary.
    QVariantMap metadataDictionary() const;

    // An older generic design asks first (false, without an error, while the
    // alert decides); it is saved in the form of its layout.
    bool saveDocument(platform::Error* error) override;
    // For an older generic design the file first takes the extension of its
    // layout, so that a save to its own name makes a new package beside it.
    bool saveDocumentAs(const QString& path, const QString& type, platform::Error* error) override;
    void displayOldFileAlert();
    void oldFileAlertDidEnd(qint64 returnCode);

    bool graphicsAreRepositioned() const { return _graphicsAreRepositioned; }
    void setGraphicsAreRepositioned(bool repositioned) { _graphicsAreRepositioned = repositioned; }
    // The picture of the first page from which the previews are made, one
    // pixel per point of pagePictureSize; null without one.
    QImage TIFFRepresentationForPageWithGraphics(const RBGraphicsStore& graphics);
    // The editable size, scaled down to at most 128 points on its longer side.
    static QSizeF pagePictureSize(const QSizeF& editableSize);

    // Called after each entry a package write puts down; false stops the
    // write there, as a kill would (for tests).
    using PackageWriteHook = RBDesignPackage::WriteHook;
    void setPackageWriteHook(PackageWriteHook hook) { _packageWriteHook = std::move(hook); }

    // ---- Work orders ----
    // Contacts, or events and tasks, handed over by the organizer. They are the
    // records of the merge and are never saved with the design.

    using PersonList = RBWorkOrder::PersonList;
    using EventList = RBWorkOrder::EventList;
    using TaskList = RBWorkOrder::TaskList;

    // Makes this new document the design of a work order (RBWorkOrder): it
    // keeps the records and stays untitled. False, with the reason, for a file
    // that holds no work order or one of an unknown type.
    bool initWithWorkOrder(const QString& path, platform::Error* error);

    // Nullopt when the document holds no work order of that kind.
    const std::optional<PersonList>& quomContactsPersonArray() const { return _daymoraPersonArray; }
    // A list replaces the contacts with its elements; nullopt changes nothing.
    void setQUOMContactsPersonArray(const std::optional<PersonList>& persons);
    const std::optional<EventList>& daymoraEventsArray() const { return _daymoraEventsArray; }
    const std::optional<TaskList>& daymoraTasksArray() const { return _daymoraTasksArray; }
    bool hasOrganizerWorkOrder() const;

    // ---- Pictures ----

    QImage backgroundImage() const { return _backgroundImage; }
    QString backgroundImagePath() const { return _backgroundImagePath; }
    // Undoable; with updateImage the picture is loaded (and downsampled) too.
    void setBackgroundImagePath(const QString& path, bool updateImage);
    // The image, or a copy downsampled to RBCurrentImageDPI for the drawing size.
    static QImage downsampleImage(const QImage& image, const QSizeF& drawingSize);
    // The setting "Print Quality" in dpi; 0 or less, which would divide by zero, counts as 300.
    static qint64 printQuality();
    void imageQualityChanged(bool notified);
    // EPS fill pictures of the opened package become PDF files, Photoshop ones PNG files;
    // the design is then saved. The converters run in the background; a picture that
    // cannot be converted keeps its file.
    void convertNonStandardImages();
    bool isConvertingPictures() const;
    qint64 downsampledImageDPI() const { return _downsampledImageDPI; }
    // A graphic's picture path made full: the file of that name in the design's
    // package, else in its auto-recover copy; the path itself when neither holds it.
    QString fullImagePath(const QString& path) const;

    // ---- Auto-recover copy ----

    // The folder of the copies and of new picture files; ends with a separator.
    static QString autoRecoverFolder();
    static void setAutoRecoverFolder(const QString& folder);
    void createTemporaryFilePath();
    QString temporaryFilePath() const { return _temporaryFilePath; }
    void setTemporaryFilePath(const QString& path) { _temporaryFilePath = path; }
    void createTempFileTimer();
    void killTempFileTimer();
    // Seconds between copies; 0 while auto-recover is off.
    double tempFileTimerInterval() const;
    void saveTemporaryFileIfDirty();
    void forceSaveTemporaryFile();
    void deleteTemporaryFile();
    bool temporaryFileExists() const { return _temporaryFileExists; }

    // ---- Printing state ----

    bool printing() const { return _printing; }
    void setPrinting(bool printing) { _printing = printing; }

    // ---- Printing ----
    // A job hands the whole store to a renderer; the document prepares itself
    // first and is put back when the renderer goes away at the end of the job.

    // Runs the job through the print panel when asked, as a sheet on the
    // document window when there is one.
    void printShowingPrintPanel(bool showPanels);
    // Runs the job at once into a PDF file, one page per renderer page at the
    // paper size of the print info; false with the reason when it fails.
    bool printToPDFFile(const QString& path, platform::Error* error);
    // The clean-up after a job; the renderer calls it when it is destroyed.
    void printingComplete();
    // Gives every graphic the zoom; returns the zoom that the last graphic had
    // before (1.0 without graphics).
    double setZoomFactorForAllGraphics(double zoom);
    // A full-sheet layout record for envelopes that the printer does not align.
    void setupForEnvelopePrinting();
    // Page numbers and date only where the layout has room for them.
    void resetDrawAuxiliaryInfoFlagIfNecessary();
    // The renderer of the job under way, which the document does not own; null otherwise.
    RBPrintRenderer* printRenderingView() const { return _printRenderingView; }
    // Expires when the document goes: a renderer that outlives it must not call it.
    std::weak_ptr<const int> printingDocumentToken() const { return _printingDocumentToken; }

private:
    struct DocumentContents;

    // Graphics store helpers.
    bool validPlace(qint64 layer, qint64 page) const;
    void registerUndo(std::function<void(RBDocument&)> inverse);
    void postRedrawGraphicViews();
    void markChanged() { updateChangeCount(platform::ChangeDone); }

    // Package reading and writing.
    std::optional<DocumentContents> parseDocument(
        const QByteArray& data, const QString& packagePath, platform::Error* error) const;
    void applyDocumentContents(DocumentContents& contents);
    // The flow text read from a design, with the containers of its boxes.
    void restoreMultitextStorage(const platform::AttributedString& text);
    QVariantMap addAuxiliaryDocumentInfoToDict(QVariantMap dictionary);
    // One key of the document dictionary: its value (none, invalid, leaves
    // the key out) and how a value that is there is read.
    struct DocumentKey {
        QString key;
        std::function<QVariant(RBDocument&)> write;
        std::function<void(RBDocument&, const QVariant& value, const QVariantMap& dictionary)> read;
    };
    // Every key after "GraphicsList", in the order the reader takes them.
    static const std::vector<DocumentKey>& documentKeys();
    bool writePreviews(RBDesignPackage::Writer& writer);
    void writeQuickLookAndSpotlight(RBDesignPackage::Writer& writer);
    QString convertOldPackage(const QString& path);
    QStringList earlierPackages() const;
    // A picture entry of the package; one above the picture cap is reported and left out.
    static std::optional<QByteArray> readPackagePicture(const QString& packagePath, const QString& name);
    // The file, unless it lies inside one of the given packages (whose entries
    // are read only through RBDesignPackage::readEntry).
    static std::optional<QByteArray> readPictureFile(const QString& path, const QStringList& packages);
    // Inside the folders that belong to the application.
    static bool isInApplicationFolders(const QString& path);
    // Seconds since the reference date, "%f", never the same twice in a process.
    static QString timeStampString();
    // A new name for a picture file: a UUID with the extension (none when empty).
    static QString newPictureFileName(const QString& extension);

    // Pictures.
    // Pictures of files outside the earlier packages get new entry names; the
    // graphics carry them while the document dictionary is made, and keep them
    // once the design or its auto-recover copy is written.
    void moveImageFilesIntoDocumentPackage(RBDesignPackage::Writer& writer);
    // Whether the path names an entry of an earlier package (a bare name, or a file inside one).
    bool namesEarlierEntry(const QString& path) const;
    // A time-stamped name for a new entry, taken by no entry of this write or of an earlier package.
    QString newPictureEntryName(const RBDesignPackage::Writer& writer, const QString& extension) const;
    // The graphics' own paths again once the document dictionary is made.
    void takeBackPictureNames();
    // After a save, the pictures name their entries in the package written.
    void applyPictureNames(const QString& package);
    // The "D" copy of a downsampled fill picture: JPEG for a JPEG original, else TIFF.
    static void addDownsampledCopy(RBDesignPackage::Writer& writer, RBGraphic& graphic,
        const QByteArray& fullSize, const QStringList& earlier);
    void moveBackgroundImageIntoDocumentPackage(RBDesignPackage::Writer& writer);
    // Answers whether a picture needs converting; the conversion is then queued.
    bool loadImageFilesFromDocumentFileWrappers(const QString& packagePath);
    void loadBackgroundImageFromDocumentFileWrappers(const QString& packagePath);
    // A new file of the data in the auto-recover folder; empty when it cannot be written.
    static QString writeAutoRecoverPicture(const QByteArray& data, const QString& extension);
    // The background picture that older designs embedded, kept in memory under
    // the entry name it gets when the design is saved; empty without data.
    QString extractEmbeddedBackgroundImageWithData(const QByteArray& data);
    // The picture at path; a bare name is looked up in the earlier packages.
    QImage loadPicture(const QString& path) const;

    // Auto-recover.
    QString newTemporaryFilePath() const;
    bool writeTemporaryCopy();

    // Printing.
    std::shared_ptr<RBPrintRenderer> preparePrintJob(RBPrintingService& service);
    bool printJobUnderWay() const { return _printRenderingView != nullptr; }
    void choosePrinterForJob(platform::PrintInfo& printInfo) const;

    // Settings.
    void initializeSettings();
    double dimensionValue(const QString& key) const;

    // ---- Fields ----

    QVariantMap _dimensionInfo;
    std::optional<QVariantMap> _origDimensionInfo;
    QImage _backgroundImage;
    QString _backgroundImagePath;
    platform::ColorRef _backgroundColor;
    bool _drawBackgroundColor = false;
    bool _printBackgroundColor = false;
    qint64 _backgroundImageScaling = 1;
    double _backgroundImageTransparency = 1.0;
    bool _hasBackgroundPlaceholder = false;
    RBPlaceholderStyle _placeholderStyle;
    std::optional<QList<qint64>> _parentPages;
    // Linked text flow.
    class MultitextLayoutDelegate : public platform::LayoutManagerDelegate {
    public:
        explicit MultitextLayoutDelegate(RBDocument& document)
            : _document(document)
        {
        }
        // Leaves the layout manager when the document goes.
        ~MultitextLayoutDelegate() override;
        MultitextLayoutDelegate(const MultitextLayoutDelegate&) = delete;
        MultitextLayoutDelegate& operator=(const MultitextLayoutDelegate&) = delete;
        void attach(const std::shared_ptr<platform::LayoutManager>& layoutManager);
        void layoutManagerDidCompleteLayoutForTextContainer(
            platform::LayoutManager& layoutManager, platform::TextContainer* container, bool atEnd) override
        {
            _document.layoutManagerDidCompleteLayoutForTextContainer(layoutManager, container, atEnd);
        }

    private:
        RBDocument& _document;
        std::weak_ptr<platform::LayoutManager> _layoutManager;
    };
    std::shared_ptr<platform::TextStorage> _multitextStorage;
    MultitextLayoutDelegate _multitextLayoutDelegate { *this };
    bool _doMultitextAddPage = false;
    bool _doMultitextRemovePage = false;
    int _runLoopOrder = 1;
    RBGraphicsStore _graphics;
    bool _openedExistingFile = false;
    QString _temporaryFilePath;
    QString _oldTemporaryFilePath;
    bool _temporaryFileExists = false;
    std::unique_ptr<platform::Timer> _saveTempFileTimer;
    bool _temporaryFileIsDirty = false;
    bool _createFilePreview = true;
    double _prePrintZoomFactor = 1.0;
    std::optional<QVariantMap> _projectDescription;
    std::optional<QStringList> _importTextArray;
    qint64 _numImportColumns = 0;
    qint64 _postnetBarcodeLocation = 0;
    qint64 _FIMType = 0;
    bool _addQUOMLabelControls = false;
    quint8 _drawAuxiliaryInfo = 0;
    QDateTime _activityStartDate;
    QDateTime _activityEndDate;
    std::optional<QVariantList> _calendarsEnabledArray;
    qint64 _calendarColorTextType = 0;
    bool _showEvents = true;
    bool _showTasks = true;
    bool _insertActivityDate = true;
    bool _insertActivityBlankLine = true;
    platform::FontDescriptor _activityHeaderFont;
    platform::ColorRef _activityHeaderColor;
    qint64 _activityHeaderHAlignment = 0;
    qint64 _activityHeaderVAlignment = 2;
    qint64 _labelRepeatCount = 1;
    qint64 _downsampledImageDPI = 0;
    bool _graphicsAreRepositioned = false;
    bool _printing = false;
    RBPrintRenderer* _printRenderingView = nullptr;
    std::shared_ptr<const int> _printingDocumentToken = std::make_shared<const int>(0);
    std::optional<PersonList> _daymoraPersonArray;
    std::optional<EventList> _daymoraEventsArray;
    std::optional<TaskList> _daymoraTasksArray;
    QStringList _layerNameArray;
    QList<bool> _layerVisibilityArray;
    qint64 _selectedLayerIndex = 1;
    bool _checkForOldFiles = true;
    bool _documentWasReallyChanged = false;
    bool _updateDocumentForPrintInfoChanges = true;

    std::function<void(const RBGraphic*)> _invalidateGraphicHandler;
    PackageWriteHook _packageWriteHook;
    // Picture names a write gave; they become the document's only once the write succeeded.
    std::optional<QString> _pendingBackgroundImagePath;
    struct PictureRename {
        RBGraphicRef graphic;
        int type;
        QString oldPath;
        QString name;
        bool renamed;
    };
    std::vector<PictureRename> _pendingPictureNames;
    // The background path came from a design file (an older design's absolute path).
    bool _backgroundImagePathFromDesign = false;
    struct EmbeddedPicture {
        QString name;
        QByteArray data;
    };
    std::optional<EmbeddedPicture> _embeddedBackgroundImage;
    std::unique_ptr<platform::BackgroundTask> _pictureConversion;
};
