// Fields, outline subsets and assembly of font tables.
#include "platform/graphics/SFNTTables.h"

#include <algorithm>

namespace platform {

// Reads a big-endian field. Outside the table it gives 0, so a cut-short table needs no check at
// each read, but a caller who must tell that from a stored 0 has to compare sizes.
quint16 SFNTTables::u16(const QByteArray& table, qsizetype offset)
{
    if (offset < 0 || offset + 2 > table.size())
        return 0;
    const auto* p = reinterpret_cast<const uchar*>(table.constData()) + offset;
    return quint16((p[0] << 8) | p[1]);
}

quint32 SFNTTables::u32(const QByteArray& table, qsizetype offset)
{
    return (quint32(u16(table, offset)) << 16) | u16(table, offset + 2);
}

// A write outside the table is ignored and never enlarges it, so tables must have their full size
// beforehand.
void SFNTTables::setU16(QByteArray& table, qsizetype offset, quint16 value)
{
    if (offset < 0 || offset + 2 > table.size())
        return;
    table[offset] = char(value >> 8);
    table[offset + 1] = char(value & 0xff);
}

void SFNTTables::setU32(QByteArray& table, qsizetype offset, quint32 value)
{
    setU16(table, offset, quint16(value >> 16));
    setU16(table, offset + 2, quint16(value & 0xffff));
}

bool SFNTTables::subsetOutlines(const QByteArray& glyf, const QByteArray& loca, bool longLoca, int glyphCount,
    std::set<quint32> wanted, QByteArray& newGlyf, QByteArray& newLoca)
{
    // loca has one entry more than there are glyphs, as each glyph ends where the next begins: 3
    // glyphs need 16 bytes in the long form, 8 in the short.
    if (glyphCount <= 0 || loca.size() < (longLoca ? 4 : 2) * qsizetype(glyphCount + 1))
        return false;
    const auto offsetOf = [&](quint32 glyph) -> qsizetype {
        // The short form stores half the offset: 50 means byte 100.
        return longLoca ? u32(loca, 4 * glyph) : 2 * u16(loca, 2 * glyph);
    };
    wanted.insert(0);
    // The parts of composite glyphs are wanted too.
    std::vector<quint32> queue(wanted.begin(), wanted.end());
    while (!queue.empty()) {
        const quint32 glyph = queue.back();
        queue.pop_back();
        if (glyph >= quint32(glyphCount))
            continue;
        const qsizetype start = offsetOf(glyph);
        const qsizetype end = offsetOf(glyph + 1);
        // A glyph starts with a 10-byte header whose first field is negative for composites;
        // simple and empty glyphs have no parts to follow.
        if (end - start < 10 || end > glyf.size() || s16(glyf, start) >= 0)
            continue;
        qsizetype at = start + 10;
        for (int guard = 0; guard < 1024 && at + 4 <= end; ++guard) {
            const quint16 flags = u16(glyf, at);
            const quint32 part = u16(glyf, at + 2);
            // Only newly wanted parts are queued, so glyphs that refer to each other in a circle
            // still come to an end.
            if (wanted.insert(part).second)
                queue.push_back(part);
            // The flags give the record's length. 0x0029 means word arguments, a single scale and
            // more parts to come: 4 + 4 + 2 = 10 bytes to the next one.
            at += 4 + ((flags & 0x0001) ? 4 : 2);
            if (flags & 0x0008)
                at += 2;
            else if (flags & 0x0040)
                at += 4;
            else if (flags & 0x0080)
                at += 8;
            if (!(flags & 0x0020))
                break;
        }
    }
    newGlyf.clear();
    newLoca = QByteArray(4 * qsizetype(glyphCount + 1), '\0');
    for (int glyph = 0; glyph < glyphCount; ++glyph) {
        // Set for dropped glyphs as well: their offset equals the next one's, which marks them as
        // empty and keeps the numbering.
        setU32(newLoca, 4 * qsizetype(glyph), quint32(newGlyf.size()));
        if (!wanted.count(quint32(glyph)))
            continue;
        const qsizetype start = offsetOf(quint32(glyph));
        const qsizetype end = offsetOf(quint32(glyph) + 1);
        if (start > end || end > glyf.size())
            return false;
        newGlyf.append(glyf.constData() + start, end - start);
        while (newGlyf.size() % 4 != 0)
            newGlyf.append('\0');
    }
    setU32(newLoca, 4 * qsizetype(glyphCount), quint32(newGlyf.size()));
    return true;
}

QByteArray SFNTTables::assemble(std::vector<std::pair<QByteArray, QByteArray>> tables, bool cff)
{
    // The table directory must be ordered by tag, since readers may search it by halving.
    std::sort(tables.begin(), tables.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const auto count = quint16(tables.size());
    quint16 power = 1, log = 0;
    // The largest power of two not above the count, for the search fields: 10 tables give 8 and 3,
    // so 128, 3 and 160 - 128 = 32 are written.
    while (power * 2 <= count) {
        power *= 2;
        ++log;
    }
    QByteArray out(12 + 16 * qsizetype(count), '\0');
    setU32(out, 0, cff ? 0x4F54544F : 0x00010000);
    setU16(out, 4, count);
    setU16(out, 6, quint16(power * 16));
    setU16(out, 8, log);
    setU16(out, 10, quint16(count * 16 - power * 16));
    for (size_t i = 0; i < tables.size(); ++i) {
        QByteArray data = tables[i].second;
        const qsizetype length = data.size();
        // The checksum runs over whole 32-bit words, so it includes the padding; the record keeps
        // the unpadded length.
        while (data.size() % 4 != 0)
            data.append('\0');
        quint32 sum = 0;
        for (qsizetype at = 0; at < data.size(); at += 4)
            sum += u32(data, at);
        const qsizetype record = 12 + 16 * qsizetype(i);
        const QByteArray tag = tables[i].first.leftJustified(4, ' ', true);
        out.replace(record, 4, tag);
        setU32(out, record + 4, sum);
        // The file's size at this point is where the data will start, so this must come before the
        // append.
        setU32(out, record + 8, quint32(out.size()));
        setU32(out, record + 12, quint32(length));
        out.append(data);
    }
    return out;
}

} // namespace platform
