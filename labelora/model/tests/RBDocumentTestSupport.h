// Shared pieces of the design document tests: a window that records what the
// document asks of it, a beep counter, graphics to put on pages and a private
// folder for packages and auto-recover copies.
#pragma once

#include "labelora/model/RBDocument.h"
#include "labelora/model/RBGraphic.h"

#include "platform/appkit/Document.h"
#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace document_test {

// Records the calls a document makes on its window.
struct WindowLog {
    int setupForDocument = 0;
    int repositions = 0;
    std::vector<std::pair<const RBGraphic*, qint64>> invalidated;
    std::vector<QVariantMap> blankLayouts;
    std::vector<bool> blankLayoutVertical;
    bool bezierMode = false;
    bool edited = false;
    std::function<void(qint64)> alertDidEnd;
};

class RecordingWindow : public RBDocumentWindowDelegate {
public:
    explicit RecordingWindow(WindowLog* log)
        : _log(log)
    {
    }
    void setDocumentEdited(bool edited) override { _log->edited = edited; }
    void setupForDocument() override { ++_log->setupForDocument; }
    void invalidateGraphic(const RBGraphic* graphic, qint64 page) override
    {
        _log->invalidated.emplace_back(graphic, page);
    }
    void repositionGraphicsIfNeccessary() override { ++_log->repositions; }
    void chooseBlankLayout(const QVariantMap& layout, bool, qint64, bool isVertical, bool) override
    {
        _log->blankLayouts.push_back(layout);
        _log->blankLayoutVertical.push_back(isVertical);
    }
    bool bezierMode() const override { return _log->bezierMode; }
    void setBezierMode(bool on) override { _log->bezierMode = on; }
    void beginAlertSheet(const RBDocumentAlert&, std::function<void(qint64)> didEnd) override
    {
        _log->alertDidEnd = std::move(didEnd);
    }

private:
    WindowLog* _log;
};

// Counts the beeps while it lives.
class BeepCounter {
public:
    BeepCounter()
        : _previous(platform::setBeepHandler([this] { ++beeps; }))
    {
    }
    ~BeepCounter() { platform::setBeepHandler(_previous); }
    int beeps = 0;

private:
    platform::BeepHandler _previous;
};

inline RBGraphicRef graphicAt(double x, double y = 10)
{
    auto graphic = std::make_shared<RBGraphic>();
    graphic->setBounds(QRectF(x, y, 20, 10));
    return graphic;
}

// Lets the calls deferred to the next turn of the run loop run.
inline void runPendingCalls()
{
    platform::runUntil(0.02);
}

// A private folder; the auto-recover copies go into it too.
class DocumentFolderTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    QString savedAutoRecoverFolder = RBDocument::autoRecoverFolder();

    void SetUp() override { RBDocument::setAutoRecoverFolder(path("AutoRecover")); }
    void TearDown() override { RBDocument::setAutoRecoverFolder(savedAutoRecoverFolder); }
    QString path(const QString& name) const { return folder.filePath(name); }
    QStringList autoRecoverEntries() const
    {
        return QDir(path("AutoRecover")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

} // namespace document_test
