#pragma once
// Local sockets that only this user can reach: where their files go, and who is at the other end.

#include <QString>
#include <QtGlobal>

namespace zeltra {

// The runtime folder when it really is private to this user (it keeps other users from even
// seeing a socket), the temporary folder otherwise.
QString PrivateSocketFolder();

// Whether the process at the other end of a connected local socket runs as this user.
bool PeerIsThisUser(qintptr descriptor);

} // namespace zeltra
