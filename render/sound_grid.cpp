#include "render/sound_grid.h"

#include "chart/chart.h"
#include "chart/numbers.h"
#include "render/rgb_colour.h"

#include <string>

namespace zeltra {

namespace {

// Where line `i` of `columns` lies: cells share the square as evenly as whole pixels allow.
int Edge(int i, int columns) {
    return i * kSoundGridSize / columns;
}

} // namespace

int SoundGridColumns(int slotCount) {
    return slotCount > kHexSlotCount ? 36 : 16;
}

SoundGridCell SoundGridCellOf(int slot, int slotCount) {
    const int columns = SoundGridColumns(slotCount);
    const int column = slot % columns;
    const int row = slot / columns;
    return {Edge(column, columns), Edge(row, columns),
            Edge(column + 1, columns) - Edge(column, columns),
            Edge(row + 1, columns) - Edge(row, columns)};
}

void DrawSoundGrid(Surface& grid, int columns, const QFont& font) {
    static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // Thick lines every quarter of the hexadecimal grid, every sixth line of the base-36 one.
    const int major = columns == 16 ? 4 : 6;
    const bool labels = columns == 16;
    grid.ColorFill({0, 0, kSoundGridSize, kSoundGridSize + 17}, 0);
    grid.SetForeColor(Rgb(0, 128, 255));
    grid.SetFont(font);
    for (int i = 0; i < columns; ++i) {
        const int at = Edge(i, columns);
        grid.SetDrawWidth(i % major == 0 ? 2 : 1);
        grid.DrawLine(0, at, kSoundGridSize, at);
        if (labels)
            grid.DrawText(3, at + 3, std::string(1, kDigits[i]));
    }
    for (int i = 0; i < columns; ++i) {
        const int at = Edge(i, columns);
        grid.SetDrawWidth(i % major == 0 ? 2 : 1);
        grid.DrawLine(at, 0, at, kSoundGridSize);
        if (labels)
            grid.DrawText(at + 3, 3, std::string(1, kDigits[i]));
    }
    grid.SetFillStyle(kFillSolid);
    grid.SetDrawWidth(1);
    grid.SetFillColor(Rgb(0, 128, 255));
    grid.SetForeColor(Rgb(0, 128, 255));
    grid.DrawBox(1, 257, 16, 272);
    grid.SetFillColor(Rgb(0, 0, 128));
    grid.SetForeColor(Rgb(0, 0, 128));
    grid.DrawBox(17, 257, 32, 272);
    grid.SetColorKey(true);
}

void DrawSoundCell(Surface& back, const Surface& grid, int slot, int slotCount, double played) {
    const SoundGridCell cell = SoundGridCellOf(slot, slotCount);
    const int32_t width = ToWhole32Clamped(played * cell.Width);
    // The swatch's black first column and row keep the cell's grid lines showing.
    back.BltFast(cell.Left, cell.Top, &grid,
                 {0, kSoundGridSize, width, kSoundGridSize + cell.Height + 1}, true);
}

} // namespace zeltra
