// The two chart hashes against their standards' published test vectors.

#include "base/md5.h"
#include "base/sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace zeltra {
namespace {

// One input with the hex digests that both functions must give for it, in lower case.
struct HashCase {
    std::string input;
    const char* sha256;
    const char* md5;
};

TEST(Hash, StandardTestVectors) {
    // SHA-256 and MD5 work on 64-byte blocks and end the input with one marker byte and an 8-byte
    // length. At most 55 bytes of input leave room for those 9 in the same block, so 56 is the
    // first length that needs another.
    const std::string fifty6 = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    const HashCase cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855",
         "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "ca978112ca1bbdcafac231b39a23dc4da786eff8147c4e72b9807785afee48bb",
         "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
         "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f7846f55cf23e14eebeab5b4e1550cad5b509e3348fbc4efa3a1413d393cb650",
         "f96b697d7cb7938d525a2f31aaf161d0"},
        // 56 bytes: the length no longer fits the first padding block.
        {fifty6, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1",
         "8215ef0796a20bcaaae116d3876c664a"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "f371bc4a311f2b009eef952dd83ca80e2b60026c8e935592d0f9c308453c813e",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0",
         "7707d6ae4e027c70eea2a935c2296f21"},
        // Around the block edges, where the padding takes one block or two.
        {std::string(55, 'x'), "d5e285683cd4efc02d021a5c62014694958901005d6f71e89e0989fac77e4072",
         "04364420e25c512fd958a70738aa8f72"},
        {std::string(63, 'x'), "75220b47218278e656f2013bb8f0c455a25eaf01e86c64924e9d48d89776d6f2",
         "7dc2ca208106a2f703567bdff99d8981"},
        {std::string(64, 'x'), "7ce100971f64e7001e8fe5a51973ecdfe1ced42befe7ee8d5fd6219506b5393c",
         "c1bb4f81d892b2d57947682aeb252456"},
        {std::string(65, 'x'), "9537c5fdf120482f7d58d25e9ed583f52c02b4e304ea814db1633ad565aed7e9",
         "1bc932052302d074bdec39795fe00cf6"},
        {std::string(119, 'x'), "000b48d4edf0fa7bee3c6236ecd2785baa5db4eeb8bb54341b029e0d9fa5fb0c",
         "ab347a5f68c8a443cfcddc633f12c24f"},
    };
    // The lengths probe that limit from both sides: 55 fills one block exactly, 63 to 65 straddle
    // a whole block, and 119 is 64 + 55, the longest input that fits in two. The million letters
    // make 15625 full blocks, so their padding stands in a block alone.
    for (const HashCase& c : cases) {
        // Only the first 20 characters are printed, which keeps a failure on the million-letter
        // input readable.
        EXPECT_EQ(Sha256Hex(c.input), c.sha256) << c.input.substr(0, 20);
        EXPECT_EQ(Md5Hex(c.input), c.md5) << c.input.substr(0, 20);
    }
}

} // namespace
} // namespace zeltra
