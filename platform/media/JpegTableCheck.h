// A walk over a JPEG's marker segments, the way stb_image walks them, that refuses Huffman tables
// declaring more than 256 codes: Debian's stb_image (2022-09) copies such a table past the end of
// its fixed arrays, a heap overflow on a crafted file. ImageFile asks this before stb reads a byte.
// It follows every path stb may take (padding, fill bytes, tables between the scans of progressive
// pictures), so it may look further than stb, never less far. Anything not a JPEG passes.
// Stateless; safe from any thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

class JpegTableCheck {
public:
    // False when the bytes are a JPEG with a Huffman table of more than 256 codes.
    static bool huffmanTablesFit(std::span<const std::uint8_t> bytes);

private:
    enum class Step { Next, Stop, Overflow };
    class Reader;
    static Step segment(Reader& in, std::uint8_t marker);
    static Step huffmanSegment(Reader& in);
    static Step quantizationSegment(Reader& in);
};
