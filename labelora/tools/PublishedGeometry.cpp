/*
 * Replaces the label size and the layout of templates that match a row of a fixed table by brand,
 * part and paper. Each row holds its lengths in inches or millimetres with the factor that turns
 * them into points, the unit written into the templates. The list is changed in place, and a
 * template without a matching row keeps its values.
 */
#include "PublishedGeometry.h"

namespace {

constexpr double inch = 72;
constexpr double mm = 72 / 25.4;

struct Sheet {
    const char* brand;
    const char* part;
    const char* paperId;
    double unit; // points per unit of the lengths below
    double width;
    double height;
    int columns;
    int rows;
    double left;
    double top;
    double horizontalPitch;
    double verticalPitch;
};

// Label size, first label's corner and pitches as the makers' own templates give them.
constexpr Sheet published[] = {
    { "Avery", "5160", "US-Letter", inch, 2.625, 1, 3, 10, 0.1875, 0.5, 2.75, 1 },
    { "Avery", "5163", "US-Letter", inch, 4, 2, 2, 5, 0.15625, 0.5, 4.1875, 2 },
    { "Avery", "7160", "A4", mm, 63.5, 38.1, 3, 7, 7.21, 15.15, 66.04, 38.1 },
    { "Avery", "7161", "A4", mm, 63.5, 46.6, 3, 6, 7.21, 8.7, 66.04, 46.6 },
    { "Avery", "7162", "A4", mm, 99.1, 33.9, 2, 8, 4.65, 12.9, 101.6, 33.9 },
    { "Avery", "7163", "A4", mm, 99.1, 38.1, 2, 7, 4.65, 15.15, 101.6, 38.1 },
    { "Avery", "7165", "A4", mm, 99.1, 67.7, 2, 4, 4.65, 13.1, 101.6, 67.7 },
    { "Avery", "8651", "A4", mm, 38.1, 21.2, 5, 13, 4.67, 10.7, 40.64, 21.2 },
};

} // namespace

void applyPublishedGeometry(QList<GlabelsTemplate>& templates)
{
    for (GlabelsTemplate& t : templates) {
        // Templates that refer to an equivalent, are not rectangular or do not have exactly one
        // layout are left alone, since a row describes a single grid of rectangles.
        if (!t.equiv.isEmpty() || t.shape != GlabelsShape::Rectangle || t.layouts.size() != 1)
            continue;
        for (const Sheet& s : published) {
            if (t.brand != QLatin1String(s.brand) || t.part != QLatin1String(s.part)
                || t.paperId != QLatin1String(s.paperId))
                continue;
            // For 5160 this gives 2.625 × 72 = 189 points by 72 points.
            t.width = s.width * s.unit;
            t.height = s.height * s.unit;
            t.layouts[0] = GlabelsLayout { s.columns, s.rows, s.left * s.unit, s.top * s.unit,
                s.horizontalPitch * s.unit, s.verticalPitch * s.unit };
        }
    }
}
