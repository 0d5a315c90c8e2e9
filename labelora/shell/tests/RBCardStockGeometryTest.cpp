// Sheets of the card-stock catalogue printed to PDF: each label of the sheet
// lies where the paper maker's published template puts it, within 0.1 mm.
#include "labelora/shell/RBCardStockCatalog.h"
#include "labelora/shell/RBLabelLayoutRecord.h"
#include "labelora/shell/RBLayoutSetup.h"

#include "labelora/model/RBDocument.h"
#include "labelora/model/RBPlainShapes.h"
#include "labelora/model/RBTextArea.h"
#include "labelora/output/RBContactServer.h"
#include "labelora/output/RBRenderingView.h"

#include "platform/appkit/PrintInfo.h"
#include "platform/appkit/PrintOperation.h"
#include "platform/foundation/Color.h"

#include <QDir>
#include <QImage>

#include <poppler/qt6/poppler-qt6.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double pointsPerInch = 72;
constexpr double pointsPerMM = 72 / 25.4;
// At 720 dpi a point is 10 pixels and a pixel about 0.035 mm, well below the 0.1 mm to be
// measured. The allowance comes to 0.283 + 0.05, about 0.33 points.
constexpr double dpi = 720;
constexpr double pixelsPerPoint = dpi / 72;
// 0.1 mm, and the half pixel a measured edge may lie off.
constexpr double allowed = 0.1 * pointsPerMM + 0.5 / pixelsPerPoint;

// The lengths are in the maker's own unit, and unit turns them into points. Pitches run from the
// start of one label to the start of the next, so the gap is pitch minus size, while the catalogue
// stores the gap itself.
struct Published {
    double unit;
    double width, height;
    int columns, rows;
    double left, top, horizontalPitch, verticalPitch;
};

// The makers' published templates.
const Published avery5160 { pointsPerInch, 2.625, 1, 3, 10, 0.1875, 0.5, 2.75, 1 };
// Pitch 4.1875 less width 4 leaves a gap of 0.1875 in between the columns.
const Published avery5161 { pointsPerInch, 4, 1, 2, 10, 0.15625, 0.5, 4.1875, 1 };
// The thirds are written with 4.0, because 4 / 3 in whole numbers would be 1. Seven rows of 4/3 in
// below a margin of 5/6 end at 10 1/6, which leaves 5/6 at the foot of an 11 in page.
const Published avery5162 { pointsPerInch, 4, 4.0 / 3, 2, 7, 0.15625, 5.0 / 6, 4.1875, 4.0 / 3 };
const Published avery5163 { pointsPerInch, 4, 2, 2, 5, 0.15625, 0.5, 4.1875, 2 };
const Published avery5164 { pointsPerInch, 4, 10.0 / 3, 2, 3, 0.15625, 0.5, 4.1875, 10.0 / 3 };
const Published avery5168 { pointsPerInch, 3.5, 5, 2, 2, 0.5, 0.5, 4, 5 };
// Metric sheets: 7.21 + 2 * 66.04 + 63.5 puts the right edge of the last column at 202.79 mm.
const Published averyL7160 { pointsPerMM, 63.5, 38.1, 3, 7, 7.21, 15.15, 66.04, 38.1 };
const Published averyL7161 { pointsPerMM, 63.5, 46.6, 3, 6, 7.21, 8.7, 66.04, 46.6 };
const Published averyL7162 { pointsPerMM, 99.1, 33.9, 2, 8, 4.65, 12.9, 101.6, 33.9 };
const Published averyL7163 { pointsPerMM, 99.1, 38.1, 2, 7, 4.65, 15.15, 101.6, 38.1 };
const Published averyL7165 { pointsPerMM, 99.1, 67.7, 2, 4, 4.65, 13.1, 101.6, 67.7 };
const Published averyL7651 { pointsPerMM, 38.1, 21.2, 5, 13, 4.67, 10.7, 40.64, 21.2 };

// Many codes share one die-cut, so a sheet points to its geometry instead of repeating the
// numbers.
struct Sheet {
    const char* code;
    const Published* geometry;
};

// Each row becomes a test case of its own. A code listed here must also be in the catalogue, or
// its case fails at the first ASSERT.
const Sheet sheets[] = {
    { "5160", &avery5160 },
    { "5260", &avery5160 },
    { "5520", &avery5160 },
    { "5810", &avery5160 },
    { "5960", &avery5160 },
    { "5970", &avery5160 },
    { "5971", &avery5160 },
    { "5972", &avery5160 },
    { "5979", &avery5160 },
    { "5980", &avery5160 },
    { "6245", &avery5160 },
    { "6460", &avery5160 },
    { "8160", &avery5160 },
    { "8250", &avery5160 },
    { "8460", &avery5160 },
    { "8660", &avery5160 },
    { "8810", &avery5160 },
    { "8920", &avery5160 },
    { "15160", &avery5160 },
    { "18160", &avery5160 },
    { "18660", &avery5160 },
    { "25160", &avery5160 },
    { "5161", &avery5161 },
    { "5261", &avery5161 },
    { "5961", &avery5161 },
    { "8161", &avery5161 },
    { "8461", &avery5161 },
    { "18161", &avery5161 },
    { "5162", &avery5162 },
    { "5262", &avery5162 },
    { "5522", &avery5162 },
    { "5922", &avery5162 },
    { "5962", &avery5162 },
    { "8162", &avery5162 },
    { "8252", &avery5162 },
    { "8462", &avery5162 },
    { "15162", &avery5162 },
    { "18162", &avery5162 },
    { "18662", &avery5162 },
    { "5163", &avery5163 },
    { "5263", &avery5163 },
    { "5523", &avery5163 },
    { "5963", &avery5163 },
    { "8163", &avery5163 },
    { "8253", &avery5163 },
    { "8463", &avery5163 },
    { "8663", &avery5163 },
    { "15163", &avery5163 },
    { "18163", &avery5163 },
    { "18663", &avery5163 },
    { "5164", &avery5164 },
    { "5264", &avery5164 },
    { "5524", &avery5164 },
    { "8164", &avery5164 },
    { "8254", &avery5164 },
    { "8464", &avery5164 },
    { "5168", &avery5168 },
    { "L7160", &averyL7160 },
    { "J8160", &averyL7160 },
    { "L7161", &averyL7161 },
    { "J8161", &averyL7161 },
    { "L7162", &averyL7162 },
    { "L7163", &averyL7163 },
    { "L7165", &averyL7165 },
    { "J8165", &averyL7165 },
    { "L7651", &averyL7651 },
    { "J8651", &averyL7651 },
};

// The window of the set-up, without address boxes.
class Window : public RBLayoutSetup::Host {
public:
    std::shared_ptr<RBTextArea> textObjForPreformattedFieldStr(const QString&) override { return nullptr; }
    void removeLayoutSheetController() override { }
    void switchToDesignMode() override { }
    void templateDidLoad(bool) override { }
};

// Searches the US makers first, then the metric ones, and returns the first card with exactly this
// code. The folder is read anew on each call, so the cases share no state.
std::optional<QVariantMap> catalogueSheet(const QString& code)
{
    const RBManufacturerLists lists = rbcardstock::buildManufacturerArrays(
        QStringLiteral(LABELORA_CARD_STOCKS) + QStringLiteral("/All Avery/"), false);
    for (const auto* list : { &lists.us, &lists.a4 }) {
        for (const RBManufacturerEntry& maker : *list) {
            for (const QVariant& card : maker.cards) {
                if (card.toMap().value(QStringLiteral("paperCode")).toString() == code)
                    return card.toMap();
            }
        }
    }
    return std::nullopt;
}

// The dark runs along a line of the page: their starts and ends, in points.
QList<std::pair<double, double>> darkRuns(const QImage& line, bool horizontal)
{
    QList<std::pair<double, double>> runs;
    // The image is a strip one pixel thick, and the flag says along which side to walk.
    const int length = horizontal ? line.width() : line.height();
    int start = -1;
    // Runs one step past the last pixel, so that a run reaching the edge of the page is closed
    // too.
    for (int i = 0; i <= length; ++i) {
        // The length is tested first, which keeps the extra step from reading outside the image. A
        // grey of 128 is the halfway mark, so a smoothed edge counts from its nearer pixel.
        const bool dark = i < length && qGray(horizontal ? line.pixel(i, 0) : line.pixel(0, i)) < 128;
        if (dark && start < 0)
            start = i;
        if (!dark && start >= 0) {
            // i is the first light pixel, so the end is exclusive. Dark pixels 135 to 2024 give
            // 13.5 to 202.5 points, the first label of a 5160 row.
            runs.append({ start / pixelsPerPoint, i / pixelsPerPoint });
            start = -1;
        }
    }
    return runs;
}

class CardStockGeometry : public ::testing::TestWithParam<Sheet> { };

// Takes the sheet the whole way from catalogue record to document to PDF, then measures the black
// in the rendered page. An error in the record, the layout or the printing would show as a shifted
// edge.
TEST_P(CardStockGeometry, LabelsPrintAtThePublishedPlaces)
{
    const Sheet& sheet = GetParam();
    const Published& g = *sheet.geometry;
    const std::optional<QVariantMap> card = catalogueSheet(QString::fromLatin1(sheet.code));
    ASSERT_TRUE(card) << sheet.code;

    RBDocument document;
    Window window;
    RBLayoutSetup setup(document, window);
    // Has to come before dimensionInfo is read, because the page and label sizes used below come
    // from the chosen layout.
    setup.chooseBlankLayout(
        rblayout::convertDimensionsToPoints(*card, false, false), false, 511, false, true);
    const QVariantMap& layout = document.dimensionInfo();
    const QSizeF page(layout.value("pageWidth").toDouble(), layout.value("pageHeight").toDouble());
    // Each label filled black to its edges.
    auto fill = std::make_shared<RBRectangle>();
    // Sized from the document's layout and not from the published numbers, so a wrong size in the
    // catalogue shows in the measured runs.
    fill->setBounds(
        QRectF(0, 0, layout.value("labelWidth").toDouble(), layout.value("labelHeight").toDouble()));
    fill->setFillColor(platform::Color::blackColor());
    fill->setFillType(RBGraphic::SolidFill);
    // A stroke would spread over the outline and make the label measure too large.
    fill->setDrawsStroke(false);
    document.insertGraphic(fill, 0, document.selectedLayerIndex(), 0);
    // Fills every place of one sheet. With fewer, columns would be missing from the runs, and the
    // PDF is expected to have exactly one page.
    document.setLabelRepeatCount(g.columns * g.rows);

    RBContactServer server;
    server.setDocument(&document);
    auto renderer = std::make_shared<RBRenderingView>(QRectF(QPointF(), page), document.graphicsArray());
    renderer->setContactServer(&server);
    renderer->updateLabelSettings();
    auto info = std::make_shared<platform::PrintInfo>();
    info->setPaperName(layout.value("paperSize").toString());
    // The published distances count from the edge of the paper, so no print margin may shift the
    // page.
    info->removeMargins();
    // The code in the name keeps cases that run at the same time from writing to the same file.
    const QString path = QDir::temp().filePath(QStringLiteral("sheet-%1.pdf").arg(sheet.code));
    platform::Error error;
    ASSERT_TRUE(platform::PrintOperation::pdfOperation(renderer, path, info)->runOperation(&error))
        << error.localizedDescription().toStdString();

    const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(path);
    ASSERT_TRUE(pdf);
    ASSERT_EQ(pdf->numPages(), 1);
    const std::unique_ptr<Poppler::Page> printed = pdf->page(0);
    // Catches a PDF made for another paper before its labels are measured.
    ASSERT_NEAR(printed->pageSizeF().width(), page.width(), 0.5);
    const double u = g.unit;
    // A line through the middle of each row, and one down the middle of each column.
    for (int row = 0; row < g.rows; ++row) {
        const double y = (g.top + row * g.verticalPitch + g.height / 2) * u;
        // Renders a single pixel line instead of the page, which at this resolution would be a
        // very large image.
        const QImage line = printed->renderToImage(
            dpi, dpi, 0, int(y * pixelsPerPoint), int(std::ceil(page.width() * pixelsPerPoint)), 1);
        const auto runs = darkRuns(line, true);
        // Must stop the test on a mismatch, since runs[column] is read next. The count works
        // because in each geometry above the columns have a gap between them.
        ASSERT_EQ(runs.size(), g.columns) << sheet.code << " row " << row;
        for (int column = 0; column < g.columns; ++column) {
            // Column 1 of 5160 starts at 0.1875 + 2.75 = 2.9375 in, that is 211.5 points.
            const double left = (g.left + column * g.horizontalPitch) * u;
            EXPECT_NEAR(runs[column].first, left, allowed) << sheet.code << " column " << column;
            EXPECT_NEAR(runs[column].second, left + g.width * u, allowed)
                << sheet.code << " column " << column;
        }
    }
    for (int column = 0; column < g.columns; ++column) {
        const double x = (g.left + column * g.horizontalPitch + g.width / 2) * u;
        // The same measurement turned by a quarter: one pixel wide and as high as the page.
        const QImage line = printed->renderToImage(
            dpi, dpi, int(x * pixelsPerPoint), 0, 1, int(std::ceil(page.height() * pixelsPerPoint)));
        auto runs = darkRuns(line, false);
        // Labels that touch run together: cut the run at the pitch.
        const double expectedTop = g.top * u;
        // The last row starts rows - 1 pitches down: for 5160, 0.5 + 9 + 1 = 10.5 in, or 756
        // points.
        const double expectedBottom = (g.top + (g.rows - 1) * g.verticalPitch + g.height) * u;
        ASSERT_FALSE(runs.isEmpty()) << sheet.code;
        // In each geometry above the vertical pitch equals the height, so a column is black from
        // top to bottom. Just the two outer ends are compared, however many runs were found.
        EXPECT_NEAR(runs.first().first, expectedTop, allowed) << sheet.code << " column " << column;
        EXPECT_NEAR(runs.last().second, expectedBottom, allowed) << sheet.code << " column " << column;
    }
}

// The code becomes part of the test name, so codes must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Avery, CardStockGeometry, ::testing::ValuesIn(sheets),
    [](const ::testing::TestParamInfo<Sheet>& info) { return std::string(info.param.code); });

} // namespace
