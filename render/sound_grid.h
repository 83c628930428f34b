#pragma once
// The sound monitor: one cell per sound slot in a 256-pixel square, filled as far as the slot's
// sound has played. 16 x 16 cells of 16 pixels for the 256 hexadecimal slots; 36 x 36 cells of
// 7 or 8 pixels for a chart that names its slots in base 36.

#include "render/surface.h"

#include <QFont>

namespace zeltra {

inline constexpr int kSoundGridSize = 256;

struct SoundGridCell {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

int SoundGridColumns(int slotCount);
SoundGridCell SoundGridCellOf(int slot, int slotCount);

// The grid picture: its lines (and labels, where cells are large enough to hold one) in the
// square, and below it (from row 256) the fill swatches.
void DrawSoundGrid(Surface& grid, int columns, const QFont& font);

// Fills `played` (0 to 1) of the slot's cell from the grid picture's swatch, over `back`.
void DrawSoundCell(Surface& back, const Surface& grid, int slot, int slotCount, double played);

} // namespace zeltra
