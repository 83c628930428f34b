#pragma once
// Qt keys as Windows virtual-key numbers, the numbering the key table and its file use, so that
// a key file written on any system keeps its meaning.

#include <QString>
#include <Qt>

class QKeyEvent;

namespace zeltra {

// The virtual-key number of `key` (A-Z 65-90, digits 48-57, Enter 13, Shift 16, Space 32, comma
// 188, F1 112 ...), 0 for a key that has none. `keypad` tells the keypad's digits and operators
// (96-111) from the main block's. A shifted symbol of the US layout gives its key's number
// ("<" is comma 188, "!" is 1 49): the number names the key, whatever the Shift state, as the
// scratch lane on Shift needs. Both Shift keys give 16.
int VirtualKeyOf(Qt::Key key, bool keypad);

int VirtualKeyOf(const QKeyEvent& event);

// The name of the key with virtual-key number `code`, for people: "Z", "Comma", "Enter", "F1",
// "Num 0". A number that no key here gives is shown as "Key " and the number.
QString VirtualKeyName(int code);

} // namespace zeltra
