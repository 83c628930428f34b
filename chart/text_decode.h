#pragma once
// Turns the raw bytes of a chart, list or record file into UTF-8. Old files carry no declared
// encoding, so it is guessed: byte-order mark, then UTF-8, then strict EUC-KR (read as CP949),
// and Shift-JIS (CP932) for everything else.

#include <string>
#include <string_view>

namespace zeltra {

enum class TextEncoding { Ascii, Utf8, Utf8Bom, Utf16Le, Utf16Be, Cp949, Cp932 };

TextEncoding DetectEncoding(std::string_view bytes);

// Detects, drops the byte-order mark and decodes. Invalid sequences become U+FFFD; NUL bytes are
// kept. Plain ASCII comes back unchanged.
std::string DecodeToUtf8(std::string_view bytes);

// Decodes as `encoding`, dropping its byte-order mark when present. Ascii turns every byte of
// 0x80 or above into U+FFFD; Utf8 and Utf8Bom replace invalid sequences the same way.
std::string DecodeToUtf8(std::string_view bytes, TextEncoding encoding);

// True when `bytes` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

} // namespace zeltra
