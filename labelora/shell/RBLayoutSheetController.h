// The new-design wizard: a sheet on a document window in which the user picks
// a project type, a paper maker and sheet, and a template or a blank layout,
// and hands the choice to the window.
#pragma once

#include "labelora/shell/RBCardStockCatalog.h"

#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <optional>
#include <vector>

class QButtonGroup;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class RBLayoutSheetDelegate;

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
    void buildTemplateList();
    QStringList templateArray() const { return _templateArray; }
    void selectTemplate(const QString& nameOrPath);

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

    QDialog* _layoutSheet = nullptr;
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
    QPushButton* _standardContinueButton = nullptr;
    QPushButton* _chooseDesignButton = nullptr;
};

// Every wizard that is open, in the order opened.
extern std::vector<RBLayoutSheetController*> RBOpenLayoutSheets;
