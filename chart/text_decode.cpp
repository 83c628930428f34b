#include "chart/text_decode.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>

namespace zeltra {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

unsigned char ByteAt(std::string_view text, size_t pos) {
    return static_cast<unsigned char>(text[pos]);
}

// Eight bytes at a time: chart files are mostly ASCII, and this is the hot loop for them.
size_t AsciiPrefixLength(std::string_view text) {
    constexpr uint64_t kHighBits = 0x8080808080808080ull;
    size_t pos = 0;
    for (; pos + 8 <= text.size(); pos += 8) {
        uint64_t word;
        // Copying the bytes lets the word be read from any address, aligned or not. Byte order
        // does not matter, as the mask tests the top bit of all eight.
        std::memcpy(&word, text.data() + pos, sizeof word);
        if (word & kHighBits)
            break;
    }
    // Finishes the last few bytes, or finds the exact non-ASCII byte within the word that stopped
    // the loop above.
    while (pos < text.size() && ByteAt(text, pos) < 0x80)
        ++pos;
    return pos;
}

// Length of the well-formed UTF-8 sequence at `pos`, or 0. On 0, `badLength` is the length of
// the broken prefix, which becomes a single U+FFFD.
size_t Utf8SequenceAt(std::string_view text, size_t pos, size_t& badLength) {
    const unsigned char lead = ByteAt(text, pos);
    if (lead < 0x80)
        return 1;
    size_t length = 0;
    // These limits hold for the second byte only, where some leads allow less than 80..BF; the
    // loop below widens them again after it.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // Leads C0 and C1 could only start overlong forms, so two-byte sequences begin at C2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // overlong
        else if (lead == 0xED)
            high = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90; // overlong
        else if (lead == 0xF4)
            high = 0x8F; // past U+10FFFF
    } else {
        badLength = 1;
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        if (pos + k >= text.size()) {
            // A sequence cut off by the end of the text counts as one error: E3 81 at the end
            // gives a length of 2 and so a single U+FFFD.
            badLength = k;
            return 0;
        }
        const unsigned char next = ByteAt(text, pos + k);
        if (next < low || next > high) {
            // The offending byte is not part of the broken prefix, as it may start a character
            // itself: in E3 41 only E3 is replaced and the 'A' survives.
            badLength = k;
            return 0;
        }
        low = 0x80;
        high = 0xBF;
    }
    return length;
}

// Every byte of 0x80 or above is half of a pair in A1..FE, as KS X 1001 text always is.
bool IsStrictEucKr(std::string_view text) {
    for (size_t pos = 0; pos < text.size(); ++pos) {
        const unsigned char c = ByteAt(text, pos);
        if (c < 0x80)
            continue;
        if (c < 0xA1 || c == 0xFF || pos + 1 >= text.size())
            return false;
        // Stepping onto the trail byte here makes the loop go on behind the pair. B0 A1 passes as
        // a pair, while 82 A0 already fails at its lead.
        const unsigned char trail = ByteAt(text, ++pos);
        if (trail < 0xA1 || trail == 0xFF)
            return false;
    }
    return true;
}

void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        // U+AC00 takes this path: A goes into the lead and makes EA, the middle six bits make B0
        // and the low six make 80.
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string SanitizeUtf8(std::string_view text) {
    if (IsValidUtf8(text))
        return std::string(text);
    std::string out;
    out.reserve(text.size() + 16);
    size_t pos = 0;
    while (pos < text.size()) {
        size_t badLength = 0;
        const size_t length = Utf8SequenceAt(text, pos, badLength);
        if (length > 0) {
            out.append(text.substr(pos, length));
            pos += length;
        } else {
            out += kReplacement;
            // The broken length is at least 1, so the loop moves forward on bad input too.
            pos += badLength;
        }
    }
    return out;
}

std::string ReplaceNonAscii(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x80)
            out += c;
        else
            out += kReplacement;
    }
    return out;
}

std::string DecodeUtf16(std::string_view bytes, bool bigEndian) {
    const auto unitAt = [&](size_t pos) -> uint32_t {
        const uint32_t first = ByteAt(bytes, pos);
        const uint32_t second = ByteAt(bytes, pos + 1);
        return bigEndian ? (first << 8) | second : (second << 8) | first;
    };
    std::string out;
    // One two-byte unit becomes at most three bytes of UTF-8, hence one and a half times the
    // input.
    out.reserve(bytes.size() + bytes.size() / 2);
    size_t pos = 0;
    while (pos + 1 < bytes.size()) {
        const uint32_t unit = unitAt(pos);
        pos += 2;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // At the end of the input 0 stands in for the missing unit; it is no low surrogate, so
            // the high one is replaced.
            const uint32_t low = pos + 1 < bytes.size() ? unitAt(pos) : 0;
            if (low >= 0xDC00 && low <= 0xDFFF) {
                pos += 2;
                // The pair D83D DE00 gives 10000 + F400 + 200, which is U+1F600.
                AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
            } else {
                // Only the lone high surrogate is used up; the unit after it is decoded by itself
                // in the next round.
                out += kReplacement;
            }
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            out += kReplacement;
        } else {
            AppendUtf8(out, unit);
        }
    }
    if (pos < bytes.size())
        out += kReplacement; // odd byte count
    return out;
}

// Owns one iconv descriptor that converts to UTF-8. Copying is barred because two owners would
// close the same descriptor; Ok must be checked before Get or Reset is used, as opening fails
// where the system lacks the code page.
class IconvToUtf8 {
public:
    explicit IconvToUtf8(const char* from) : cd_(iconv_open("UTF-8", from)) {}
    ~IconvToUtf8() {
        if (Ok())
            iconv_close(cd_);
    }
    IconvToUtf8(const IconvToUtf8&) = delete;
    IconvToUtf8& operator=(const IconvToUtf8&) = delete;

    bool Ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t Get() const { return cd_; }
    // Null buffers tell iconv to go back to its initial shift state.
    void Reset() const { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

private:
    iconv_t cd_;
};

// A descriptor carries conversion state, so each thread opens its own, once.
IconvToUtf8& ConverterFor(TextEncoding encoding) {
    thread_local IconvToUtf8 cp949("CP949");
    thread_local IconvToUtf8 cp932("CP932");
    return encoding == TextEncoding::Cp949 ? cp949 : cp932;
}

// glibc's CP949 steps over the pair A2 E8 before reporting it as invalid. When iconv stopped on
// bytes that do convert on their own, the bad sequence is already behind the input pointer.
bool StartsValidCharacter(const IconvToUtf8& converter, char* at, size_t left) {
    char probe[8];
    char* in = at;
    size_t inLeft = std::min<size_t>(left, 2); // both code pages use at most two bytes
    char* out = probe;
    size_t outLeft = sizeof probe;
    converter.Reset();
    iconv(converter.Get(), &in, &inLeft, &out, &outLeft);
    converter.Reset();
    // Output written is the test, not iconv's result: of 'A' followed by half a pair, the 'A'
    // converts although the call reports an error. The resets on both sides keep the probe from
    // touching the real conversion.
    return out != probe;
}

// Appends `run` converted; a byte that does not convert becomes the replacement character.
void ConvertRun(IconvToUtf8& converter, std::string_view run, std::string& out) {
    converter.Reset();
    size_t written = out.size();
    // One byte of either code page never needs more than three bytes of UTF-8.
    out.resize(written + run.size() * 3 + 16);
    char* in = const_cast<char*>(run.data()); // iconv's signature lacks const; it only reads
    size_t inLeft = run.size();
    while (inLeft > 0) {
        char* const start = in;
        char* outPtr = out.data() + written;
        size_t outLeft = out.size() - written;
        const size_t result = iconv(converter.Get(), &in, &inLeft, &outPtr, &outLeft);
        written = static_cast<size_t>(outPtr - out.data());
        if (result != static_cast<size_t>(-1))
            break;
        const int error = errno;
        if (error == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        if (out.size() - written < kReplacement.size())
            out.resize(out.size() * 2);
        kReplacement.copy(out.data() + written, kReplacement.size());
        written += kReplacement.size();
        if (error != EILSEQ && error != EINVAL)
            break;
        converter.Reset();
        // Skip one byte past the bad spot, unless iconv already stepped over it.
        const bool alreadySkipped = in != start && StartsValidCharacter(converter, in, inLeft);
        if (inLeft > 0 && !alreadySkipped) {
            ++in;
            --inLeft;
        }
    }
    out.resize(written);
}

std::string DecodeWithIconv(std::string_view bytes, TextEncoding encoding) {
    IconvToUtf8& converter = ConverterFor(encoding);
    if (!converter.Ok())
        return ReplaceNonAscii(bytes);
    // Both code pages are stateless and keep every byte below 0x80 as it is where it starts a
    // character, and a line end is never the second byte of one: lines of plain ASCII (most of
    // a chart) are copied, and only the runs of lines with other bytes go through iconv.
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8 + 16);
    size_t pending = 0; // where the run of lines still to convert begins
    size_t at = 0;
    while (at < bytes.size()) {
        const size_t newline = bytes.find('\n', at);
        const size_t lineEnd = newline == std::string_view::npos ? bytes.size() : newline + 1;
        const std::string_view line = bytes.substr(at, lineEnd - at);
        const bool ascii = std::all_of(line.begin(), line.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        if (ascii) {
            if (pending < at)
                ConvertRun(converter, bytes.substr(pending, at - pending), out);
            out.append(line);
            pending = lineEnd;
        }
        at = lineEnd;
    }
    if (pending < bytes.size())
        ConvertRun(converter, bytes.substr(pending), out);
    return out;
}

std::string_view DropPrefix(std::string_view bytes, std::string_view prefix) {
    return bytes.starts_with(prefix) ? bytes.substr(prefix.size()) : bytes;
}

} // namespace

bool IsValidUtf8(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    while (p < end) {
        const unsigned char lead = *p;
        if (lead < 0x80) {
            // The lead is ASCII, so the run is at least one byte long and the loop moves on.
            p += AsciiPrefixLength(
                std::string_view(reinterpret_cast<const char*>(p), static_cast<size_t>(end - p)));
            continue;
        }
        // Written out rather than through Utf8SequenceAt: this loop runs over every file.
        if (lead >= 0xC2 && lead <= 0xDF) {
            // The length is tested first, so that no byte past the end is read; the mask accepts
            // exactly 80..BF.
            if (end - p < 2 || (p[1] & 0xC0) != 0x80)
                return false;
            p += 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            if (end - p < 3 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80)
                return false;
            // The same second-byte limits as in Utf8SequenceAt: the two must agree, or
            // SanitizeUtf8 would treat a text as broken that has nothing to replace, or the
            // reverse.
            if ((lead == 0xE0 && p[1] < 0xA0) || (lead == 0xED && p[1] > 0x9F))
                return false;
            p += 3;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            if (end - p < 4 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80 ||
                (p[3] & 0xC0) != 0x80)
                return false;
            if ((lead == 0xF0 && p[1] < 0x90) || (lead == 0xF4 && p[1] > 0x8F))
                return false;
            p += 4;
        } else {
            return false;
        }
    }
    return true;
}

TextEncoding DetectEncoding(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Bom))
        return TextEncoding::Utf8Bom;
    if (bytes.starts_with(kUtf16LeBom))
        return TextEncoding::Utf16Le;
    if (bytes.starts_with(kUtf16BeBom))
        return TextEncoding::Utf16Be;
    const size_t asciiLength = AsciiPrefixLength(bytes);
    if (asciiLength == bytes.size())
        return TextEncoding::Ascii;
    // An ASCII start fits all remaining candidates, so only the part from the first high byte is
    // tested.
    const std::string_view rest = bytes.substr(asciiLength);
    // UTF-8 must be tried before EUC-KR: the bytes C2 A9 are one UTF-8 character but would also
    // pass as a Korean pair.
    if (IsValidUtf8(rest))
        return TextEncoding::Utf8;
    if (IsStrictEucKr(rest))
        return TextEncoding::Cp949;
    // Nothing is checked here; bytes that are not valid CP932 either turn into U+FFFD on decoding.
    return TextEncoding::Cp932;
}

std::string DecodeToUtf8(std::string_view bytes) {
    const TextEncoding encoding = DetectEncoding(bytes);
    // Detection has already validated these two; skip the second pass.
    if (encoding == TextEncoding::Ascii || encoding == TextEncoding::Utf8)
        return std::string(bytes);
    return DecodeToUtf8(bytes, encoding);
}

std::string DecodeToUtf8(std::string_view bytes, TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Ascii:
        return ReplaceNonAscii(bytes);
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Bom:
        return SanitizeUtf8(DropPrefix(bytes, kUtf8Bom));
    case TextEncoding::Utf16Le:
        return DecodeUtf16(DropPrefix(bytes, kUtf16LeBom), false);
    case TextEncoding::Utf16Be:
        return DecodeUtf16(DropPrefix(bytes, kUtf16BeBom), true);
    case TextEncoding::Cp949:
    case TextEncoding::Cp932:
        return DecodeWithIconv(bytes, encoding);
    }
    return std::string(bytes);
}

} // namespace zeltra
