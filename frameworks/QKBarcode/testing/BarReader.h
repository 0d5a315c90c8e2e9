// A small reader of the barcodes that the decoding library does not read: it
// measures the bars of a drawn picture (widths along a row, or the top and
// bottom of each bar) and looks them up in the symbologies' published tables.
#pragma once

#include <QImage>
#include <QString>

#include <optional>
#include <vector>

namespace bar_reader {

// Runs along the row, in multiples of the narrowest bar, starting with a bar
// and ending with the last bar.
struct Run {
    int bar;
    int space; // after the bar; 0 after the last
};
std::vector<Run> linearRuns(const QImage& image, int row);

// The bars of a height-modulated code from left to right: whether each reaches
// the top band, the bottom band of the tallest bars.
struct Bar {
    bool top;
    bool bottom;
};
std::vector<Bar> postalBars(const QImage& image);

// Each answers the data without its check characters, or nullopt when the
// bars are not a valid symbol.
std::optional<QString> readIndustrial2of5(const std::vector<Run>& runs);
std::optional<QString> readMSIPlessey(const std::vector<Run>& runs);
std::optional<QString> readUKPlessey(const std::vector<Run>& runs);
// POSTNET: tall bars mark; PLANET: short bars mark.
std::optional<QString> readPostnet(const std::vector<Bar>& bars, bool planet);
std::optional<QString> readRoyalMail(const std::vector<Bar>& bars);
std::optional<QString> readJapanPost(const std::vector<Bar>& bars);

} // namespace bar_reader
