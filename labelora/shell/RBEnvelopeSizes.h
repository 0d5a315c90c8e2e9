// The standard envelope sizes, in the order of the custom size editor's
// envelope pop-up; the card-stock catalogue lists all but the last two pages.
#pragma once

namespace rbenvelopes {

struct EnvelopeSize {
    const char* title;
    double shorterSide;
    double longerSide;
    bool inches; // else centimetres
};

inline constexpr EnvelopeSize envelopeSizes[] = {
    { "Size 6 3/4", 3.625, 6.5, true },
    { "Size 9", 3.875, 8.875, true },
    { "Size 10", 4.125, 9.5, true },
    { "Size 11", 4.5, 10.375, true },
    { "Size 12", 4.75, 11, true },
    { "Size 14", 5, 11.5, true },
    { "B4", 25, 35.3, false },
    { "B5", 17.6, 25, false },
    { "B6", 12.5, 17.6, false },
    { "C3", 32.4, 45.8, false },
    { "C4", 22.9, 32.4, false },
    { "C5", 16.2, 22.9, false },
    { "C6", 11.4, 16.2, false },
    { "C65", 11.4, 22.9, false },
    { "DL", 11, 22, false },
    { "E4", 22, 31, false },
    { "E5", 15.5, 22, false },
    { "E6", 11, 15.5, false },
    { "E65", 11, 22, false },
    { "Italian", 11, 23, false },
    { "M5", 15.5, 22.3, false },
    { "M65", 11.2, 22.3, false },
    { "Monarch", 3.875, 7.5, true },
    { "US Legal", 8.5, 14, true },
    { "US Letter", 8.5, 11, true },
};

inline constexpr int envelopeSizeCount = int(sizeof(envelopeSizes) / sizeof(envelopeSizes[0]));
// The envelopes of the catalogue: the table less its two pages.
inline constexpr int catalogueEnvelopeCount = envelopeSizeCount - 2;

} // namespace rbenvelopes
