#pragma once
// The keyboard's side of the program: which lane each key plays, the keys that are down, and the
// message the key commands put on the playfield.

#include "engine/key_commands.h"
#include "engine/key_table.h"
#include "render/frame_context.h"

namespace zeltra {

struct KeyInput {
    KeyTable table{};
    KeyboardState held;
    KeyMessage message;
};

} // namespace zeltra
