// The graphics drawer: a row of tab buttons choosing shapes, the kit library
// browser or the photo browser, each made the first time it shows. It is the
// kit browser's graphic builder: chosen kit pictures become image graphics,
// inserted into the design or handed over as graphics pasteboard data.
#pragma once

#include "labelora/canvas/RBEditorDrawer.h"
#include "labelora/model/RBGraphicsStore.h"

#include "vellumark-gui/YTVellumarkGraphicBuilderDelegate.h"

#include <QRectF>
#include <QStringList>

#include <memory>

class QLabel;
class QObject;
class QPushButton;
class QWidget;
class RBClipArtController;
class RBCompImageButton;
class RBShapeController;
class YTVellumarkController;

class RBDrawerController : public RBEditorDrawer, public YTVellumarkGraphicBuilderDelegate {
public:
    enum Mode : qint64 { NoMode = -1, ShapesMode = 0, HelpMode = 1, PhotosMode = 2, KitsMode = 3 };

    // Builds the drawer's view and opens the stored mode.
    RBDrawerController();
    ~RBDrawerController() override;
    RBDrawerController(const RBDrawerController&) = delete;
    RBDrawerController& operator=(const RBDrawerController&) = delete;

    QWidget* mainView() const override;
    void setEditController(RBEditController* editor) override;
    // The shapes, kits and photos buttons choose modes 0, 3 and 2; anything else is ignored.
    void toolButtonAction(const QObject* sender);
    void setMode(qint64 mode) override;
    qint64 mode() const { return _mode; }
    void setOutlineHeightFromPreferences() override;
    void reloadiPhotoLibrary();
    void importVellumark(const QString& path, qint64 currentIndex, qint64 numFiles) override;
    void selectVellumarkImageType(const QString& type) override;
    void setShiftKeyDown(bool down) override;
    void drawerResized();
    // Imports the four sample kits of the resources and says so on the document window.
    void importLabeloraKits();

    // YTVellumarkGraphicBuilderDelegate
    void insertVellumarkFiles(
        const QStringList& paths, const QStringList& imageSizes, bool isPaper, bool isQuickPage) override;
    QByteArray pasteboardDataForFiles(const QStringList& paths, const QStringList& imageSizes,
        QString* pasteboardType, bool isPaper, bool isQuickPage) override;

    RBShapeController* shapeController() const { return _shapeController.get(); }
    YTVellumarkController* vellumarkController() const { return _vellumarkController.get(); }
    RBClipArtController* clipArtController() const { return _iPhotoController.get(); }
    RBCompImageButton* shapesButton() const { return _shapesButton; }
    RBCompImageButton* elementsButton() const { return _elementsButton; }
    RBCompImageButton* iPhotoButton() const { return _iPhotoButton; }
    QLabel* helpText() const { return _helpText; }
    QPushButton* reloadPhotosButton() const { return _reloadPhotosButton; }

    // The tab row from the title widths (kits 0 when its button is hidden) and
    // the row's width: x and width of the shapes, kits and photos buttons.
    struct TabRow {
        double shapesX = 0, shapesWidth = 0;
        double kitsX = 0, kitsWidth = 0;
        double photosX = 0, photosWidth = 0;
        friend bool operator==(const TabRow&, const TabRow&) = default;
    };
    static TabRow tabRowLayout(double shapes, double kits, double photos, double width, bool kitsShown);
    // The kit pictures as image graphics: loaded when needed, at the natural
    // sizes, a single paper or quick page in its role.
    static RBLayer kitImages(
        const QStringList& paths, const QStringList& imageSizes, bool isPaper, bool isQuickPage);
    // The kit whose presence in the library tells the sample kits are there.
    static QString sampleKitCheckPath();
    // The resource names of the sample kits, in the order they are imported.
    static QStringList sampleKitNames();

private:
    void awakeFromNib();
    void buildMainView();
    QRectF contentFrame() const;
    QRectF helpTextFrame() const;
    // Photos sit 16 points lower than the other content.
    static QRectF photosFrame(const QRectF& contentFrame);
    // The view the current mode shows; none in modes -1 and 1.
    QWidget* contentView() const;
    void leaveMode();
    void enterShapesMode(const QRectF& frame);
    void enterKitsMode(const QRectF& frame);
    void enterPhotosMode(const QRectF& frame);
    bool picturesFolderFound();
    void addContentView(QWidget* view, const QRectF& yUpFrame);

    RBCompImageButton* _shapesButton = nullptr;
    RBCompImageButton* _elementsButton = nullptr;
    RBCompImageButton* _iPhotoButton = nullptr;
    QLabel* _helpText = nullptr;
    QPushButton* _reloadPhotosButton = nullptr;
    std::unique_ptr<QWidget> _mainView;
    std::unique_ptr<RBShapeController> _shapeController;
    std::unique_ptr<YTVellumarkController> _vellumarkController;
    std::unique_ptr<RBClipArtController> _iPhotoController;
    RBEditController* _editController = nullptr;
    qint64 _mode = NoMode;
    bool _iPhotoLibraryExists = false;
    bool _okToSetOutlineHeightFromPrefs = false;
};
