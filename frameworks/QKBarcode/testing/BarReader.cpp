#include "frameworks/QKBarcode/testing/BarReader.h"

#include <QColor>

#include <algorithm>
#include <cmath>

namespace bar_reader {

namespace {

bool dark(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}

} // namespace

std::vector<Run> linearRuns(const QImage& image, int row)
{
    std::vector<int> lengths; // bar, space, bar, ...
    bool inBar = false;
    int length = 0;
    for (int x = 0; x < image.width(); ++x) {
        const bool d = dark(image, x, row);
        if (lengths.empty() && !inBar && !d)
            continue;
        if (d == inBar) {
            ++length;
            continue;
        }
        if (length > 0)
            lengths.push_back(length);
        inBar = d;
        length = 1;
    }
    if (inBar)
        lengths.push_back(length);
    if (lengths.empty())
        return {};
    const int module = *std::min_element(lengths.begin(), lengths.end());
    const auto modules
        = [module](int pixels) { return static_cast<int>(std::lround(double(pixels) / module)); };
    std::vector<Run> runs;
    for (std::size_t i = 0; i < lengths.size(); i += 2)
        runs.push_back({ modules(lengths[i]), i + 1 < lengths.size() ? modules(lengths[i + 1]) : 0 });
    return runs;
}

std::vector<Bar> postalBars(const QImage& image)
{
    struct Extent {
        int top, bottom;
    };
    std::vector<Extent> extents;
    bool inBar = false;
    for (int x = 0; x < image.width(); ++x) {
        int top = -1, bottom = -1;
        for (int y = 0; y < image.height(); ++y) {
            if (dark(image, x, y)) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
        }
        // Each bar is measured once, at its first column that is fully dark.
        if (top >= 0 && !inBar)
            extents.push_back({ top, bottom });
        inBar = top >= 0;
    }
    if (extents.empty())
        return {};
    int minTop = extents[0].top, maxBottom = extents[0].bottom;
    for (const Extent& e : extents) {
        minTop = std::min(minTop, e.top);
        maxBottom = std::max(maxBottom, e.bottom);
    }
    const double height = maxBottom - minTop;
    std::vector<Bar> bars;
    for (const Extent& e : extents)
        bars.push_back({ e.top - minTop < height * 0.2, maxBottom - e.bottom < height * 0.2 });
    return bars;
}

// ---- Widths ----

std::optional<QString> readIndustrial2of5(const std::vector<Run>& runs)
{
    // Start: wide wide narrow; stop: wide narrow wide; each digit five bars,
    // two of them wide, weighted 1 2 4 7 and parity (1 + 7... 4 + 7 is 0).
    std::vector<bool> wide;
    for (const Run& r : runs)
        wide.push_back(r.bar > 1);
    if (wide.size() < 6 || (wide.size() - 6) % 5 != 0)
        return std::nullopt;
    if (!(wide[0] && wide[1] && !wide[2])
        || !(wide[wide.size() - 3] && !wide[wide.size() - 2] && wide.back()))
        return std::nullopt;
    static constexpr int weights[] = { 1, 2, 4, 7, 0 };
    QString data;
    for (std::size_t i = 3; i + 3 < wide.size(); i += 5) {
        int count = 0, value = 0;
        for (int k = 0; k < 5; ++k) {
            if (wide[i + k]) {
                ++count;
                value += weights[k];
            }
        }
        if (count != 2)
            return std::nullopt;
        data += QChar(u'0' + (value == 11 ? 0 : value));
    }
    return data;
}

std::optional<QString> readMSIPlessey(const std::vector<Run>& runs)
{
    // Start bit 1, then four bits per digit, most significant first (a wide
    // bar is 1), then the stop: a narrow bar, a wide space and a narrow bar.
    if (runs.size() < 3 || runs[0].bar <= 1)
        return std::nullopt;
    const std::size_t dataBits = runs.size() - 3;
    if (dataBits % 4 != 0 || runs[runs.size() - 2].bar != 1 || runs[runs.size() - 2].space <= 1)
        return std::nullopt;
    QString data;
    for (std::size_t i = 1; i + 2 < runs.size(); i += 4) {
        int value = 0;
        for (std::size_t k = 0; k < 4; ++k)
            value = value * 2 + (runs[i + k].bar > 1 ? 1 : 0);
        if (value > 9)
            return std::nullopt;
        data += QChar(u'0' + value);
    }
    return data;
}

std::optional<QString> readUKPlessey(const std::vector<Run>& runs)
{
    // Start 1101, data as hexadecimal digits of four bits least significant
    // first, an eight-bit check (generator x^8 + x^7 + x^6 + x^5 + x^3 + 1),
    // then the termination bar and the stop.
    std::vector<int> bits;
    for (const Run& r : runs)
        bits.push_back(r.bar > 1 ? 1 : 0);
    static constexpr int start[] = { 1, 1, 0, 1 };
    if (bits.size() < 4 || !std::equal(std::begin(start), std::end(start), bits.begin()))
        return std::nullopt;
    static constexpr int generator[] = { 1, 1, 1, 1, 0, 1, 0, 0, 1 };
    // Try each data length: the check must divide the data bits.
    for (std::size_t digits = 1; 4 + 4 * digits + 8 <= bits.size(); ++digits) {
        std::vector<int> message(bits.begin() + 4, bits.begin() + 4 + 4 * digits);
        std::vector<int> remainder = message;
        remainder.resize(message.size() + 8, 0);
        for (std::size_t i = 0; i < message.size(); ++i)
            if (remainder[i])
                for (int k = 0; k < 9; ++k)
                    remainder[i + k] ^= generator[k];
        if (!std::equal(remainder.end() - 8, remainder.end(), bits.begin() + 4 + 4 * digits))
            continue;
        QString data;
        for (std::size_t d = 0; d < digits; ++d) {
            int value = 0;
            for (int k = 3; k >= 0; --k)
                value = value * 2 + message[4 * d + k];
            data += QString::number(value, 16).toUpper();
        }
        return data;
    }
    return std::nullopt;
}

// ---- Heights ----

std::optional<QString> readPostnet(const std::vector<Bar>& bars, bool planet)
{
    // Full frame bars at both ends; five bars per digit, two of them marked,
    // weighted 7 4 2 1 0 (7 + 4 is 0); the last digit makes the sum a multiple of 10.
    if (bars.size() < 7 || (bars.size() - 2) % 5 != 0 || !bars.front().top || !bars.back().top)
        return std::nullopt;
    static constexpr int weights[] = { 7, 4, 2, 1, 0 };
    QString digits;
    int sum = 0;
    for (std::size_t i = 1; i + 1 < bars.size(); i += 5) {
        int count = 0, value = 0;
        for (int k = 0; k < 5; ++k) {
            const bool tall = bars[i + k].top;
            if (tall != planet) {
                ++count;
                value += weights[k];
            }
        }
        if (count != 2)
            return std::nullopt;
        const int digit = value == 11 ? 0 : value;
        sum += digit;
        digits += QChar(u'0' + digit);
    }
    if (sum % 10 != 0)
        return std::nullopt;
    return digits.left(digits.size() - 1);
}

std::optional<QString> readRoyalMail(const std::vector<Bar>& bars)
{
    // Start (ascender) and stop (full) bars; four bars per character, two with
    // an ascender giving the row, two with a descender giving the column of
    // the 6 x 6 table; the last character checks the row and column sums.
    static const QString table = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    static constexpr int patterns[] = { 0b0011, 0b0101, 0b0110, 0b1001, 0b1010, 0b1100 };
    if (bars.size() < 6 || (bars.size() - 2) % 4 != 0 || !bars.front().top || bars.front().bottom
        || !bars.back().top || !bars.back().bottom)
        return std::nullopt;
    const auto index = [](int pattern) {
        const int* found = std::find(std::begin(patterns), std::end(patterns), pattern);
        return found == std::end(patterns) ? -1 : static_cast<int>(found - std::begin(patterns));
    };
    QString text;
    int rows = 0, columns = 0;
    std::vector<std::pair<int, int>> cells;
    for (std::size_t i = 1; i + 1 < bars.size(); i += 4) {
        int top = 0, bottom = 0;
        for (int k = 0; k < 4; ++k) {
            top = top * 2 + (bars[i + k].top ? 1 : 0);
            bottom = bottom * 2 + (bars[i + k].bottom ? 1 : 0);
        }
        const int row = index(top), column = index(bottom);
        if (row < 0 || column < 0)
            return std::nullopt;
        cells.emplace_back(row, column);
    }
    for (std::size_t c = 0; c + 1 < cells.size(); ++c) {
        rows += cells[c].first + 1;
        columns += cells[c].second + 1;
        text += table[cells[c].first * 6 + cells[c].second];
    }
    const int checkRow = (rows % 6 == 0 ? 6 : rows % 6) - 1;
    const int checkColumn = (columns % 6 == 0 ? 6 : columns % 6) - 1;
    if (cells.back() != std::pair(checkRow, checkColumn))
        return std::nullopt;
    return text;
}

std::optional<QString> readJapanPost(const std::vector<Bar>& bars)
{
    // Bars: 1 full, 2 ascender, 3 descender, 4 timing. Start 1 3, stop 3 1;
    // 20 characters of three bars, the shorter data filled with CC4, then a
    // check character making the sum of values a multiple of 19.
    static const char* const codes[] = { "114", "132", "312", "123", "141", "321", "213", "231", "411", "144",
        "414", "324", "342", "234", "432", "243", "423", "441", "111" };
    static const QString characters = QStringLiteral("1234567890-abcdefgh");
    static constexpr int values[] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 10, 11, 12, 13, 14, 15, 16, 17, 18 };
    const auto kind = [](const Bar& b) { return b.top ? (b.bottom ? '1' : '2') : (b.bottom ? '3' : '4'); };
    if (bars.size() != 67 || kind(bars[0]) != '1' || kind(bars[1]) != '3' || kind(bars[65]) != '3'
        || kind(bars[66]) != '1')
        return std::nullopt;
    QString text;
    int sum = 0;
    for (int c = 0; c < 21; ++c) {
        const std::string code { kind(bars[2 + 3 * c]), kind(bars[3 + 3 * c]), kind(bars[4 + 3 * c]) };
        const auto* found
            = std::find_if(std::begin(codes), std::end(codes), [&](const char* k) { return code == k; });
        if (found == std::end(codes))
            return std::nullopt;
        const auto i = found - std::begin(codes);
        sum += values[i];
        if (c < 20)
            text += characters[i];
    }
    if (sum % 19 != 0)
        return std::nullopt;
    while (text.endsWith(u'd'))
        text.chop(1);
    return text;
}

} // namespace bar_reader
