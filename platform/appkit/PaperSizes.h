// The named papers the print system offers, with their sizes in points.
#pragma once

#include <QPageSize>
#include <QSizeF>
#include <QStringList>

#include <optional>

namespace platform {

// "Letter", "Legal", "Tabloid", "Executive", "A3" ... "EnvelopeMonarch".
QStringList paperNames();
// The portrait size of a named paper, nullopt for a name not in the list.
std::optional<QSizeF> paperSizeForName(const QString& name);
// The name of the paper of that size in either orientation (within half a
// point), or an empty string.
QString paperNameForSize(const QSizeF& size);
// The page size to hand to Qt: the named one, or a custom size in points
// (given portrait).
QPageSize pageSizeForPaper(const QString& name, const QSizeF& portraitSize);
// Our name of a Qt page size, or empty when it is not one of ours.
QString paperNameForPageSize(const QPageSize& pageSize);

// Largest side of a paper or margin in points: 200 inches, PDF's limit.
inline constexpr double MaximumPaperSide = 14400.0;

} // namespace platform
