/*
 * Turns the text of a Rect file into the layout tables. ApplyRectRecords cuts it into lines and
 * gives those starting with # to ApplyRecord, which picks a reader by the three letters that
 * follow. Fields parses the comma list, and the reader stores its numbers in RectLayout. A field
 * missing from the end of a list leaves its target alone, so a later record can overlay part of an
 * earlier one. Outside the BGA record, coordinates and sizes pass through Fields::Whole, whose
 * clamp flag travels back up to the numberClamped action.
 */
#include "render/rect_layout.h"

#include "chart/header_fields.h"
#include "chart/numbers.h"

#include <algorithm>
#include <optional>

namespace zeltra {

namespace {

// A field reads as the number it starts with, blanks ignored; anything else reads as 0.
double FieldNumber(std::string_view field) {
    // Blanks go from the middle too, so "12 3" is read as 123.
    std::string compact;
    for (const char c : field)
        if (c != ' ' && c != '\t')
            compact += c;
    return LeadingNumber(compact);
}

// Empty fields are kept: "10,,30" gives three, and the middle one counts as present with the value
// 0. Empty text still gives one empty field.
std::vector<std::string_view> SplitFields(std::string_view text) {
    std::vector<std::string_view> fields;
    size_t pos = 0;
    for (;;) {
        const size_t comma = text.find(',', pos);
        fields.push_back(
            text.substr(pos, comma == std::string_view::npos ? text.npos : comma - pos));
        if (comma == std::string_view::npos)
            break;
        pos = comma + 1;
    }
    return fields;
}

// The numbers of one record, from its fields' column on. Whole numbers are held within
// kRectNumberLimit, and the record remembers when one had to be.
class Fields {
public:
    Fields(std::string_view line, size_t column) {
        const std::string_view rest = FromColumn(line, column);
        // Without this return, a record with no list would get one field of 0 and overwrite its
        // first target.
        if (rest.empty())
            return;
        for (const std::string_view field : SplitFields(rest))
            values_.push_back(FieldNumber(field));
    }

    std::optional<double> operator[](size_t i) const {
        return i < values_.size() ? values_[i] : std::nullopt;
    }

    int32_t Whole(double value) {
        const int32_t whole = ToWhole32Clamped(value);
        if (whole >= -kRectNumberLimit && whole <= kRectNumberLimit)
            return whole;
        // The flag stays set for the rest of the record: 1500000 is stored as 1000000, and the
        // reader reports it at its end.
        clamped_ = true;
        return std::clamp(whole, -kRectNumberLimit, kRectNumberLimit);
    }

    // Sets `target` only when every input of the sum is present.
    void SetSum(int32_t& target, std::optional<double> a, std::optional<double> b = 0.0) {
        if (a && b)
            target = Whole(*a + *b);
    }

    // Turns x, y, width, height into exclusive edges: "10,20,30,40" gives 10, 20, 40, 60. With
    // "10,20" alone, Right and Bottom keep their old values.
    void SetRect(LayoutRect& rect) {
        SetSum(rect.Left, (*this)[0]);
        SetSum(rect.Top, (*this)[1]);
        SetSum(rect.Right, (*this)[0], (*this)[2]);
        SetSum(rect.Bottom, (*this)[1], (*this)[3]);
    }

    bool clamped() const { return clamped_; }

private:
    std::vector<std::optional<double>> values_;
    bool clamped_ = false;
};

// Each record's reader returns whether one of its numbers had to be held at the limit.
bool ApplyJudge(RectLayout& layout, size_t index, Fields f) {
    f.SetRect(layout.JudgeSource[index]);
    f.SetSum(layout.JudgeWidth[index], f[2]);
    f.SetSum(layout.JudgeHeight[index], f[3]);
    return f.clamped();
}

// Slice counts from 0 and FromColumn from 1: in a KEY record the two digits stand at offset 4, and
// the fields begin at column 8, after one separator. The mask keeps the index inside the 256-entry
// tables.
size_t TwoDigitIndex(std::string_view line) {
    return static_cast<size_t>(ToWhole32Clamped(LeadingNumber(Slice(line, 4, 2))) & 0xFF);
}

void ApplyBga(std::string_view line, RectLayout& layout) {
    const std::string_view rest = FromColumn(line, 6);
    if (rest.empty())
        return;
    const auto fields = SplitFields(rest);
    int32_t* targets[] = {&layout.BgaRect.X, &layout.BgaRect.Y, &layout.BgaRect.Width,
                          &layout.BgaRect.Height};
    // Unlike in Fields, a field that does not parse keeps the old value instead of reading as 0.
    // Fields past the fourth are ignored.
    for (size_t i = 0; i < fields.size() && i < 4; ++i)
        if (const auto value = ParseWhole(TrimSpaces(fields[i])))
            *targets[i] = *value;
    // Set for any non-empty list, even when no field parsed; LoadRect then copies back the
    // rectangle it had put in.
    layout.BgaRectSet = true;
}

bool ApplyKey(std::string_view line, RectLayout& layout, Fields f) {
    LaneEntry& lane = layout.LaneLayout[TwoDigitIndex(line)];
    f.SetSum(lane.ObjIndex, f[0]);
    f.SetSum(lane.X, f[1]);
    if (f[2])
        lane.Style = static_cast<int16_t>(f.Whole(*f[2]));
    return f.clamped();
}

bool ApplyObj(std::string_view line, RectLayout& layout, Fields f) {
    const size_t n = TwoDigitIndex(line);
    f.SetRect(layout.ObjSource[n]);
    if (f[3]) {
        layout.ObjSize[n].Height = f.Whole(*f[3]);
        // A height of 8 gives -8, the same upward shift that ItemRect makes with y - Height.
        layout.ObjSize[n].OffsetY = -layout.ObjSize[n].Height;
    }
    f.SetSum(layout.ObjSize[n].Width, f[2]);
    return f.clamped();
}

// "LNBODYk", "LNHELDk", "LNTAILk": the lane kind in column 8
// (1 white, 2 blue, 3 turntable), the fields from column 10.
bool ApplyLongNotePicture(std::string_view line, RectLayout& layout,
                          LayoutRect LongNotePictures::*picture, Fields f) {
    const int32_t kind = ToWhole32Clamped(LeadingNumber(Slice(line, 7, 1)));
    // Kind 1 to 3 less one matches the order of LongNoteLaneKind. Another kind changes nothing,
    // yet ApplyRecord still counts the line as a known record.
    if (kind < 1 || kind > static_cast<int32_t>(kLongNoteLaneKinds))
        return false;
    f.SetRect(layout.LongNoteSource[static_cast<size_t>(kind - 1)].*picture);
    return f.clamped();
}

bool ApplyTimingPicture(RectLayout& layout, TimingPicture picture, Fields f) {
    f.SetRect(layout.TimingSource[static_cast<size_t>(picture)]);
    return f.clamped();
}

bool ApplyFGreat(RectLayout& layout, Fields f) {
    // The fifth field is the frame count; without it the old frames stay and only the size below
    // changes. "0,200,90,40,3" makes three 90 x 40 frames with tops at 200, 240 and 280. A count
    // of 0 or less empties the list.
    if (f[4]) {
        // A sane cap: the frames lie below each other in one skin image.
        const int32_t n = std::min(f.Whole(*f[4]), 4096);
        layout.FGreatFrameCount = n;
        layout.FGreatFrames.assign(static_cast<size_t>(std::max(n, 0)), LayoutRect{});
        const double x = f[0].value_or(0), y = f[1].value_or(0), w = f[2].value_or(0),
                     h = f[3].value_or(0);
        for (int32_t k = 0; k < n; ++k)
            layout.FGreatFrames[static_cast<size_t>(k)] = {f.Whole(x), f.Whole(y + k * h),
                                                           f.Whole(x + w), f.Whole(y + k * h + h)};
    }
    f.SetSum(layout.JudgeWidth[4], f[2]);
    f.SetSum(layout.JudgeHeight[4], f[3]);
    return f.clamped();
}

bool ApplyDigits(RectLayout& layout, Fields f) {
    // All four fields are needed, or no digit changes. The cells lie side by side: "100,50,8,12"
    // puts digit 3 at 124, 50, 132, 62.
    if (f[0] && f[1] && f[2] && f[3]) {
        for (int k = 0; k < 10; ++k)
            layout.DigitSource[static_cast<size_t>(k)] = {
                f.Whole(*f[0] + k * *f[2]), f.Whole(*f[1]), f.Whole(*f[0] + k * *f[2] + *f[2]),
                f.Whole(*f[1] + *f[3])};
    }
    f.SetSum(layout.DigitWidth, f[2]);
    return f.clamped();
}

// What one line was: a record of a kind a Rect file knows, and whether one of its numbers had
// to be held at the limit.
struct RecordResult {
    bool known = false;
    bool clamped = false;
};

RecordResult ApplyRecord(std::string_view line, RectLayout& layout,
                         const RectFileActions& actions) {
    // Three letters in either case choose the kind, but the field column follows the length of the
    // whole word: 6 for BAD, 7 for GOOD, 8 for GREAT.
    const std::string kind = UpperAscii(Slice(line, 1, 3));
    if (kind == "BGA") {
        ApplyBga(line, layout);
        return {true, false};
    }
    if (kind == "FUL") {
        // Actions are optional, and calling an empty std::function would throw.
        if (actions.fullScreen)
            actions.fullScreen();
        return {true, false};
    }
    if (kind == "FIL") {
        if (actions.skinImage)
            actions.skinImage(std::string(FromColumn(line, 7)));
        return {true, false};
    }
    if (kind == "KEY")
        return {true, ApplyKey(line, layout, Fields(line, 8))};
    if (kind == "OBJ")
        return {true, ApplyObj(line, layout, Fields(line, 8))};
    if (kind == "POO")
        return {true, ApplyJudge(layout, 0, Fields(line, 7))};
    if (kind == "BAD")
        return {true, ApplyJudge(layout, 1, Fields(line, 6))};
    if (kind == "GOO")
        return {true, ApplyJudge(layout, 2, Fields(line, 7))};
    if (kind == "GRE")
        return {true, ApplyJudge(layout, 3, Fields(line, 8))};
    if (kind == "FGR")
        return {true, ApplyFGreat(layout, Fields(line, 9))};
    if (kind == "FAS")
        return {true, ApplyTimingPicture(layout, TimingPicture::Fast, Fields(line, 7))};
    if (kind == "SLO")
        return {true, ApplyTimingPicture(layout, TimingPicture::Slow, Fields(line, 7))};
    if (kind == "NUM")
        return {true, ApplyDigits(layout, Fields(line, 6))};
    if (kind == "LNB")
        return {true,
                ApplyLongNotePicture(line, layout, &LongNotePictures::Body, Fields(line, 10))};
    if (kind == "LNH")
        return {true,
                ApplyLongNotePicture(line, layout, &LongNotePictures::HeldBody, Fields(line, 10))};
    if (kind == "LNT")
        return {true,
                ApplyLongNotePicture(line, layout, &LongNotePictures::Tail, Fields(line, 10))};
    return {};
}

} // namespace

LongNoteLaneKind LongNoteLaneKindOf(int32_t channel) {
    // The last digit names the lane, so both sides share the table: 16 and 26 are turntables. None
    // equals the size of LongNoteSource, so a caller must test for it before indexing.
    switch (channel % 10) {
    case 1:
    case 3:
    case 5:
    case 9:
        return LongNoteLaneKind::White;
    case 2:
    case 4:
    case 8:
        return LongNoteLaneKind::Blue;
    case 6:
        return LongNoteLaneKind::Turntable;
    default:
        return LongNoteLaneKind::None;
    }
}

int ApplyRectRecords(std::string_view text, RectLayout& layout, const RectFileActions& actions) {
    int records = 0;
    size_t pos = 0;
    // Empty text, or text ending in a line break, gives one last empty line, which the # test
    // skips.
    while (pos <= text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        if (!line.empty() && line[0] == '#') {
            const RecordResult result = ApplyRecord(line, layout, actions);
            records += result.known ? 1 : 0;
            // Called after the record has been applied; the line is a view into text, valid only
            // while text lives.
            if (result.clamped && actions.numberClamped)
                actions.numberClamped(line);
        }
        if (end >= text.size())
            break;
        // CR LF is stepped over as one break; a lone CR or LF moves on by one.
        pos = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return records;
}

void FillGlyphSource(RectLayout& layout) {
    // Each row holds 32 codes in cells 3 wide and 5 high: 'A' (65) is in column 0 of row 2, at 0,
    // 127, 3, 132.
    for (int c = 33; c <= 126; ++c) {
        const int32_t x = ((c % 32) - 1) * 3;
        const int32_t y = 117 + 5 * (c / 32);
        layout.GlyphSource[static_cast<size_t>(c)] = {x, y, x + 3, y + 5};
    }
}

void FillGaugeSource(RectLayout& layout) {
    layout.GaugeSource[0] = {0, 102, 99, 111};
    layout.GaugeSource[1] = {0, 112, 99, 121};
}

} // namespace zeltra
