// Conversions of outside picture formats by converter programs: EPS to PDF by
// ghostscript, Photoshop to PNG (the flattened picture) by ImageMagick.
#pragma once

#include "platform/foundation/Error.h"
#include "platform/graphics/ConverterProcess.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

std::optional<QByteArray> convertEPSToPDF(const QByteArray& eps, Error* error = nullptr);
std::optional<QByteArray> convertPSDToPNG(const QByteArray& psd, Error* error = nullptr);

// Tests only: the programs and limits the conversions use (empty: "gs" and "convert").
void setConverterProgramsForTesting(
    const QString& ghostscript, const QString& imageMagick, ConverterLimits limits = {});

} // namespace platform
