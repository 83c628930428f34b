#pragma once
// Where the editor link listens, shared by the player and the zeltra-link client. Qt Core only,
// so that the client builds without the widgets.

#include <QString>

#include <cstddef>

namespace zeltra {

// The link's service (the executable's base name) and topic.
inline constexpr char kEditorLinkService[] = "zeltra";
inline constexpr char kEditorLinkTopic[] = "Player";
// The longest message line either side accepts, without its line end.
inline constexpr std::size_t kMaxEditorLineBytes = 64 * 1024;

// "<folder>/zeltra-Player-<uid>": the folder is $XDG_RUNTIME_DIR when it is the user's private
// folder, else the temporary folder.
QString EditorLinkSocketName();

} // namespace zeltra
