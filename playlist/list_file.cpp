/*
 * Turns play list entries into the bytes of a list file and back. Reading goes through a cursor
 * whose methods report false when too few bytes are left, and that stops the parse with the
 * entries finished so far. Writing appends the same fields to a string in the same order, then
 * hands the whole string over to be written. The field order is spelled out in both ReadEntry and
 * EncodeListFile, so a change to one needs the same change in the other.
 */
#include "playlist/list_file.h"

#include "base/regular_file.h"
#include "chart/file_write.h"
#include "chart/text_decode.h"
#include "chart/text_encode.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>

namespace zeltra {

namespace {

// A cursor over bytes it does not own, so the viewed text must outlive it. pos_ must stay at or
// below the size: the length checks subtract unsigned values, which would wrap to a huge number
// otherwise.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    bool U16(uint16_t& value) {
        if (bytes_.size() - pos_ < 2)
            return false;
        value = static_cast<uint16_t>(Byte(0) | Byte(1) << 8);
        pos_ += 2;
        return true;
    }
    bool U32(uint32_t& value) {
        if (bytes_.size() - pos_ < 4)
            return false;
        // Byte returns an unsigned 32-bit value, so the shift by 24 cannot overflow a signed int.
        value = Byte(0) | Byte(1) << 8 | Byte(2) << 16 | Byte(3) << 24;
        pos_ += 4;
        return true;
    }
    bool I32(int32_t& value) {
        uint32_t raw = 0;
        if (!U32(raw))
            return false;
        value = static_cast<int32_t>(raw);
        return true;
    }
    bool F32(float& value) {
        uint32_t raw = 0;
        if (!U32(raw))
            return false;
        std::memcpy(&value, &raw, sizeof value);
        return true;
    }
    bool Text(std::string& value) {
        uint16_t length = 0;
        // On a short text the two count bytes are already consumed, so a reader that failed is not
        // fit for a retry.
        if (!U16(length) || bytes_.size() - pos_ < length)
            return false;
        value = DecodeText(bytes_.substr(pos_, length));
        pos_ += length;
        return true;
    }
    void Seek(size_t pos) { pos_ = pos; }
    size_t Remaining() const { return bytes_.size() - pos_; }

private:
    uint32_t Byte(size_t k) const { return static_cast<uint8_t>(bytes_[pos_ + k]); }

    // Valid UTF-8 beyond ASCII is UTF-8; anything else is the 8-bit code page.
    static std::string DecodeText(std::string_view raw) {
        if (IsValidUtf8(raw))
            return std::string(raw);
        return DecodeToUtf8(raw, TextEncoding::Cp932);
    }

    std::string_view bytes_;
    size_t pos_ = 0;
};

bool ReadEntry(Reader& in, ChartSummary& e) {
    return in.Text(e.Title) && in.Text(e.Artist) && in.Text(e.Genre) && in.F32(e.Bpm) &&
           in.I32(e.Player) && in.I32(e.PlayLevel) && in.Text(e.MidiFile) && in.I32(e.Rank) &&
           in.I32(e.VolWav) && in.I32(e.Total) && in.I32(e.LengthMs) && in.Text(e.ChartPath);
}

void PutU32(std::string& out, uint32_t value) {
    for (int k = 0; k < 4; ++k)
        out.push_back(static_cast<char>(value >> (8 * k) & 0xFF));
}

void PutI32(std::string& out, int32_t value) {
    PutU32(out, static_cast<uint32_t>(value));
}

void PutText(std::string& out, std::string_view utf8) {
    // The count is 16 bits: a longer text is cut at a character boundary. The 8-bit form is
    // never longer than the UTF-8 one, so cutting the UTF-8 text is enough.
    constexpr size_t kMax = std::numeric_limits<uint16_t>::max();
    if (utf8.size() > kMax) {
        size_t cut = kMax;
        // utf8[cut] is the first byte dropped; while it is a continuation byte, the cut would
        // split a character. A three-byte character starting at 65534 moves the cut from 65535 to
        // 65534 and is left out whole.
        while (cut > 0 && (static_cast<uint8_t>(utf8[cut]) & 0xC0) == 0x80)
            --cut;
        utf8 = utf8.substr(0, cut);
    }
    const std::string bytes = EncodeForFile(utf8);
    out.push_back(static_cast<char>(bytes.size() & 0xFF));
    out.push_back(static_cast<char>(bytes.size() >> 8 & 0xFF));
    out += bytes;
}

} // namespace

ListFileRead ParseListFile(std::string_view bytes) {
    ListFileRead result;
    Reader in(bytes);
    // Seek does not check its argument, so the clamp keeps input shorter than the header within
    // bounds; the next read then fails.
    in.Seek(std::min<size_t>(20, bytes.size()));
    int32_t lastIndex = 0;
    if (!in.I32(lastIndex) || lastIndex < -1)
        return result;
    // Widened before adding, as the largest 32-bit index plus one would overflow. An index of -1
    // gives a count of 0, a complete empty list.
    const int64_t count = static_cast<int64_t>(lastIndex) + 1;
    // Room only for what the bytes can hold, whatever the count says.
    result.entries.reserve(
        static_cast<size_t>(std::min<int64_t>(count, in.Remaining() / kMinEntrySize)));
    for (int64_t k = 0; k < count; ++k) {
        ChartSummary entry;
        if (!ReadEntry(in, entry))
            return result;
        result.entries.push_back(std::move(entry));
    }
    result.complete = true;
    return result;
}

ListFileRead ReadListFile(const std::string& path) {
    const std::optional<std::string> bytes = ReadFileBytes(path);
    if (!bytes)
        return {};
    return ParseListFile(*bytes);
}

std::string EncodeListFile(const std::vector<ChartSummary>& entries) {
    std::string out(kListFileMagic);
    // The 17 characters of the magic and these three bytes fill the 20-byte header, which puts the
    // last index at offset 20.
    out.append({'\0', '\0', '\1'});
    PutI32(out, static_cast<int32_t>(entries.size()) - 1);
    for (const ChartSummary& e : entries) {
        PutText(out, e.Title);
        PutText(out, e.Artist);
        PutText(out, e.Genre);
        uint32_t bpm = 0;
        std::memcpy(&bpm, &e.Bpm, sizeof bpm);
        PutU32(out, bpm);
        PutI32(out, e.Player);
        PutI32(out, e.PlayLevel);
        PutText(out, e.MidiFile);
        PutI32(out, e.Rank);
        PutI32(out, e.VolWav);
        PutI32(out, e.Total);
        PutI32(out, e.LengthMs);
        PutText(out, e.ChartPath);
    }
    return out;
}

bool WriteListFile(const std::string& path, const std::vector<ChartSummary>& entries) {
    return !path.empty() && WriteFileWhole(path, EncodeListFile(entries));
}

} // namespace zeltra
