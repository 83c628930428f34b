#include "engine/play_keys.h"

#include "engine/judgement.h"
#include "engine/record_buffer.h"

namespace zeltra {

void PressLane(PlaySession& s, int32_t lane) {
    if (!IsNoteChannel(lane))
        return;
    const size_t index = LaneIndex(lane);
    if (s.lanes.LaneDown[index])
        return;
    s.lanes.LaneDown[index] = true;
    const int32_t sound = s.lanes.LaneKeySound[index];
    if (sound >= 0 && sound < kSlotCount)
        s.ports.sound.StartSound(sound, lane);
    int32_t& pending = s.lanes.PendingNote[index];
    if (pending != -1) {
        JudgeNote(s, pending, 0);
        pending = -1;
    }
    RecordPress(s, lane);
}

void ReleaseLane(PlaySession& s, int32_t lane) {
    if (IsNoteChannel(lane))
        s.lanes.LaneDown[LaneIndex(lane)] = false;
}

} // namespace zeltra
