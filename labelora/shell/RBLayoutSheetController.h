// The new-design wizard: a sheet on a document window in which the user picks
// a project type, a paper maker and sheet, and a template or a blank layout,
// and hands the choice to the window.
#pragma once

#include "labelora/shell/RBCardStockCatalog.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <vector>

class QButtonGroup;
class QComboBox;
#include <QDialog>
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class RBLayoutItem;
class RBLayoutSheetDelegate;
class RBPaperSizeController;

class RBLayoutSheetController : public QObject {
public:
    enum Step : qint64 { ProjectTypeStep = 0, PaperStep = 1, TemplateStep = 2, CustomSizeStep = 3 };

    // initForNewDocument:existingDocumentProjectType:
    RBLayoutSheetController(bool newDocument, qint64 existingDocumentProjectType);
    ~RBLayoutSheetController() override;

    static QString projectNameForType(qint64 type);
    qint64 projectTypeForName(const QString& name) const;
    QString cardStockPath() const;

    void beginSheetForController(RBLayoutSheetDelegate* controller);
    void setFromProjectDescription(const QVariantMap& description);

    // Steps.
    void projectTypeAction(qint64 type);
    void continueAction();
    void goBackAction();
    void chooseDesignAction();
    virtual void closeDocumentAction();
    // An open panel for design files; the chosen ones open in windows of their own.
    void openFileAction();
    void openDesignFiles(const QStringList& paths);
    // The Cancel buttons: the wizard closes, with its document when it was made for a new one.
    void cancelAction();
    void goToStep(qint64 step);
    void selectProjectType(qint64 type);
    qint64 stepIndex() const { return _stepIndex; }
    qint64 selectedProjectType() const { return _selectedProjectType; }

    // Paper step.
    void buildManufacturerArrays(const QString& folder);
    void populateManufacturerPopupMenu();
    void manufacturerAction();
    void selectManufacturerAtIndex(qint64 index);
    void selectDiscManufacturerAtIndex(qint64 index);
    void labelTypeAction();
    std::optional<QVariantMap> cardDictionaryAtIndex(qint64 row) const;
    qint64 numberOfRows() const;
    void updatePaperStyleBox(qint64 previousRow);
    void formatUnitsTypeAction();
    void searchPaperCode(const QString& text);
    void paperSelectionDidChange();
    // Selects the first row whose paper code begins with the code.
    bool selectPaperCode(const QString& code);

    // Template step.
    // The template folders of the paper row, from the designs folder and the
    // smart templates; then the folder list is reloaded with its first row.
    void buildTemplateList();
    // The paper record of the row; with designsFolder in place of the designs folder.
    std::optional<QVariantMap> buildDocumentListForStyleIndex(
        qint64 row, bool resetTopFolderArray, const QString& designsFolder);
    void addTemplatesInFolder(const QString& folder);
    void outlineViewSelectionDidChange();
    bool isSmartTemplate() const;
    // Whether the template last chosen was a smart template.
    bool choseSmartTemplate() const { return _isSmartTemplate; }
    void populateTemplateMatrix();
    void updateTemplateMatrix();
    void loadTemplateThumbnailsUpToIndex(qint64 index);
    void templateViewDidResize();
    void templateMatrixAction();
    void searchTemplateName(const QString& text);
    void templateUnitsTypeAction();
    QStringList templateArray() const { return _templateArray; }
    qint64 maxLoadedThumbnailIndex() const { return _maxLoadedThumbnailIndex; }
    void selectTemplate(const QString& nameOrPath);
    QTreeWidget* outlineView() const { return _outlineView; }

    // Custom size step.
    void customSizeAction();
    void loadPaperSizeController();
    void paperSizeNibLoaded();
    void mainViewChangedSize();
    void customLayoutAction(int index);
    void saveCustomNameAction();
    void cancelCustomNameAction();
    bool validateMenuItem(int index) const;
    // With no name the layout keeps its own.
    void saveSelectedLayoutWithName(const std::optional<QString>& name);
    RBPaperSizeController* paperSizeController() const { return _paperSizeController.get(); }
    const QVariantList& customLayouts() const { return _customLayoutsArray; }
    qint64 customLayoutIndex() const { return _customLayoutIndex; }
    QComboBox* customLayoutPopup() const { return _customLayoutPopup; }
    QLineEdit* customNameText() const { return _customNameText; }
    QDialog* customNameSheet() const { return _customNameSheet; }

    // The widgets, for the window and for tests.
    QDialog* sheet() const { return _layoutSheet; }
    QComboBox* manufacturerPopup() const { return _manufacturerPopup; }
    QComboBox* labelTypePopup() const { return _labelTypePopup; }
    QListWidget* paperStyleTable() const { return _paperStyleTable; }
    QLabel* paperStylePreview() const { return _paperStylePreview; }
    QListWidget* templateMatrix() const { return _templateMatrix; }
    QPushButton* continueButton() const { return _standardContinueButton; }

private:
    void buildInterface();
    QWidget* buildProjectTypeView();
    QWidget* buildFormatView();
    QWidget* buildTemplateView();
    void reloadPaperList();
    void drawPreview();
    bool isDisc() const;
    QWidget* buildCustomSizeView();
    void reloadOutline();
    // The sheet's frame and size limits for the step, keeping its top edge and centre.
    void setSheetFrameForStep(qint64 step, qint64 old);
    void addOutlineChildren(QTreeWidgetItem* row, RBLayoutItem* item);
    RBLayoutItem* layoutItemForRow(const QTreeWidgetItem* row) const;
    QImage blankTemplateImage(const QString& entry) const;
    void enterCustomSizeStep();
    void saveCustomLayoutsFile();
    void updateCustomLayoutCommands();
    void storeProjectDescription(qint64 type, bool horizontal);

    RBLayoutSheetDelegate* _windowController = nullptr;
    bool _newDocumentLayout = true;
    qint64 _stepIndex = -1;
    qint64 _selectedProjectType = 500;
    bool _rebuildDiscLabelTypes = true;

    RBManufacturerLists _lists;
    std::optional<QVariantList> _cardArray;
    QString _selectedManufacturerName;
    QString _selectedCardStockName;
    QStringList _labelProjectsArray;
    QStringList _templateArray;

    // The window it is shown on may take the sheet with it when it closes.
    QPointer<QDialog> _layoutSheet;
    QStackedWidget* _steps = nullptr;
    QButtonGroup* _projectButtons = nullptr;
    QComboBox* _manufacturerPopup = nullptr;
    QComboBox* _labelTypePopup = nullptr;
    QListWidget* _paperStyleTable = nullptr;
    QLabel* _paperStylePreview = nullptr;
    QLineEdit* _paperSearchField = nullptr;
    QRadioButton* _usEnvelopes = nullptr;
    QRadioButton* _metricEnvelopes = nullptr;
    QRadioButton* _a4Pages = nullptr;
    QRadioButton* _horizontalOrientation = nullptr;
    QRadioButton* _verticalOrientation = nullptr;
    QRadioButton* _usLetterPages = nullptr;
    QListWidget* _templateMatrix = nullptr;
    QTreeWidget* _outlineView = nullptr;
    QLineEdit* _templateSearchField = nullptr;
    QList<std::shared_ptr<RBLayoutItem>> _topFolderArray;
    bool _matchedSetsSelected = false;
    bool _isSmartTemplate = false;
    qint64 _maxLoadedThumbnailIndex = -1;
    qint64 _matrixColumns = 1;
    bool _observingTemplateMatrix = false;
    QPushButton* _standardContinueButton = nullptr;
    QPushButton* _chooseDesignButton = nullptr;

    qint64 _preCustomSizeStepIndex = ProjectTypeStep;
    QSize _layoutSheetSize;
    double _documentListWidth = 200;
    std::unique_ptr<RBPaperSizeController> _paperSizeController;
    QVariantList _customLayoutsArray;
    qint64 _customLayoutIndex = -2;
    bool _creatingNewCustomLayout = false;
    QWidget* _customSizeView = nullptr;
    QWidget* _customLayoutHolder = nullptr;
    QComboBox* _customLayoutPopup = nullptr;
    QDialog* _customNameSheet = nullptr;
    QLineEdit* _customNameText = nullptr;
    double _oldMainViewHeight = 0;
    double _customWindowHeight = 475;
};

// Every wizard that is open, in the order opened.
extern std::vector<RBLayoutSheetController*> RBOpenLayoutSheets;
