// A walk over a JPEG's marker segments, the way stb_image walks them, that refuses what Debian's
// stb_image (2022-09) mishandles in a crafted file: a Huffman table declaring more than 256 codes,
// which it copies past the end of its fixed arrays (a heap overflow), and a scan that decodes with
// a table never defined, which it reads uninitialised and can run past its end. ImageFile asks
// this before stb reads a byte.
// It follows every path stb may take (padding, fill bytes, tables between the scans of progressive
// pictures), so it may look further than stb, never less far. Anything not a JPEG passes.
// Stateless; safe from any thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

class JpegTableCheck {
public:
    // False when the bytes are a JPEG with a Huffman table of more than 256 codes, or with a scan
    // that uses a Huffman table not defined before it.
    static bool huffmanTablesSound(std::span<const std::uint8_t> bytes);

private:
    enum class Step { Next, Stop, Unsound };
    class Reader;
    // Which tables are defined so far: bit 4 * class + id (class 0 for DC, 1 for AC).
    using DefinedTables = unsigned;
    static Step segment(Reader& in, std::uint8_t marker, DefinedTables& defined);
    static Step huffmanSegment(Reader& in, DefinedTables& defined);
    static Step quantizationSegment(Reader& in);
    static Step scanHeader(Reader& in, bool progressive, DefinedTables defined);
};
