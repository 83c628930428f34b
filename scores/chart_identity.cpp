/*
 * Hashes the same bytes twice, SHA-256 first and then MD5.
 */
#include "scores/chart_identity.h"

#include "base/md5.h"
#include "base/sha256.h"

namespace zeltra {

ChartIdentity IdentityOfBytes(std::string_view bytes) {
    return {Sha256Hex(bytes), Md5Hex(bytes)};
}

} // namespace zeltra
