#include "render/rect_layout.h"

#include "chart/header_fields.h"
#include "chart/numbers.h"

#include <algorithm>
#include <optional>

namespace zeltra {

namespace {

// A field reads as the number it starts with, blanks ignored; anything else reads as 0.
double FieldNumber(std::string_view field) {
    std::string compact;
    for (const char c : field)
        if (c != ' ' && c != '\t')
            compact += c;
    return LeadingNumber(compact);
}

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

struct Fields {
    std::vector<std::optional<double>> values;
    std::optional<double> operator[](size_t i) const {
        return i < values.size() ? values[i] : std::nullopt;
    }
};

Fields NumbersFrom(std::string_view line, size_t column) {
    Fields out;
    const std::string_view rest = FromColumn(line, column);
    if (rest.empty())
        return out;
    for (const std::string_view field : SplitFields(rest))
        out.values.push_back(FieldNumber(field));
    return out;
}

int32_t Whole(double value) {
    return ToWhole32Clamped(value);
}

// Sets `target` only when every input of the sum is present.
void SetSum(int32_t& target, std::optional<double> a, std::optional<double> b = 0.0) {
    if (a && b)
        target = Whole(*a + *b);
}

void SetRect(LayoutRect& rect, const Fields& f) {
    SetSum(rect.Left, f[0]);
    SetSum(rect.Top, f[1]);
    SetSum(rect.Right, f[0], f[2]);
    SetSum(rect.Bottom, f[1], f[3]);
}

void ApplyJudge(RectLayout& layout, size_t index, const Fields& f) {
    SetRect(layout.JudgeSource[index], f);
    SetSum(layout.JudgeWidth[index], f[2]);
    SetSum(layout.JudgeHeight[index], f[3]);
}

int32_t TwoDigitIndex(std::string_view line) {
    return Whole(LeadingNumber(Slice(line, 4, 2))) & 0xFF;
}

// False when the line is of no kind a Rect file knows.
bool ApplyRecord(std::string_view line, RectLayout& layout, const RectFileActions& actions) {
    const std::string kind = UpperAscii(Slice(line, 1, 3));
    if (kind == "BGA") {
        const std::string_view rest = FromColumn(line, 6);
        if (rest.empty())
            return true;
        const auto fields = SplitFields(rest);
        int32_t* targets[] = {&layout.BgaRect.X, &layout.BgaRect.Y, &layout.BgaRect.Width,
                              &layout.BgaRect.Height};
        for (size_t i = 0; i < fields.size() && i < 4; ++i)
            if (const auto value = ParseWhole(TrimSpaces(fields[i])))
                *targets[i] = *value;
        layout.BgaRectSet = true;
    } else if (kind == "FUL") {
        if (actions.fullScreen)
            actions.fullScreen();
    } else if (kind == "FIL") {
        if (actions.skinImage)
            actions.skinImage(std::string(FromColumn(line, 7)));
    } else if (kind == "KEY") {
        const Fields f = NumbersFrom(line, 8);
        LaneEntry& lane = layout.LaneLayout[static_cast<size_t>(TwoDigitIndex(line))];
        SetSum(lane.ObjIndex, f[0]);
        SetSum(lane.X, f[1]);
        if (f[2])
            lane.Style = static_cast<int16_t>(Whole(*f[2]));
    } else if (kind == "OBJ") {
        const Fields f = NumbersFrom(line, 8);
        const size_t n = static_cast<size_t>(TwoDigitIndex(line));
        SetRect(layout.ObjSource[n], f);
        if (f[3]) {
            layout.ObjSize[n].OffsetY = -Whole(*f[3]);
            layout.ObjSize[n].Height = Whole(*f[3]);
        }
        SetSum(layout.ObjSize[n].Width, f[2]);
    } else if (kind == "POO") {
        ApplyJudge(layout, 0, NumbersFrom(line, 7));
    } else if (kind == "BAD") {
        ApplyJudge(layout, 1, NumbersFrom(line, 6));
    } else if (kind == "GOO") {
        ApplyJudge(layout, 2, NumbersFrom(line, 7));
    } else if (kind == "GRE") {
        ApplyJudge(layout, 3, NumbersFrom(line, 8));
    } else if (kind == "FGR") {
        const Fields f = NumbersFrom(line, 9);
        if (f[4]) {
            // A sane cap: the frames lie below each other in one skin image.
            const int32_t n = std::min(Whole(*f[4]), 4096);
            layout.FGreatFrameCount = n;
            layout.FGreatFrames.assign(static_cast<size_t>(std::max(n, 0)), LayoutRect{});
            const double x = f[0].value_or(0), y = f[1].value_or(0), w = f[2].value_or(0),
                         h = f[3].value_or(0);
            for (int32_t k = 0; k < n; ++k)
                layout.FGreatFrames[static_cast<size_t>(k)] = {Whole(x), Whole(y + k * h),
                                                               Whole(x + w), Whole(y + k * h + h)};
        }
        SetSum(layout.JudgeWidth[4], f[2]);
        SetSum(layout.JudgeHeight[4], f[3]);
    } else if (kind == "NUM") {
        const Fields f = NumbersFrom(line, 6);
        if (f[0] && f[1] && f[2] && f[3]) {
            for (int k = 0; k < 10; ++k)
                layout.DigitSource[static_cast<size_t>(k)] = {
                    Whole(*f[0] + k * *f[2]), Whole(*f[1]), Whole(*f[0] + k * *f[2] + *f[2]),
                    Whole(*f[1] + *f[3])};
        }
        SetSum(layout.DigitWidth, f[2]);
    } else {
        return false;
    }
    return true;
}

} // namespace

int ApplyRectRecords(std::string_view text, RectLayout& layout, const RectFileActions& actions) {
    int records = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        if (!line.empty() && line[0] == '#' && ApplyRecord(line, layout, actions))
            ++records;
        if (end >= text.size())
            break;
        pos = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return records;
}

void FillGlyphSource(RectLayout& layout) {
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
