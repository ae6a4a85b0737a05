#include "platform/media/JpegTableCheck.h"

#include <algorithm>

namespace {
constexpr std::uint8_t none = 0xFF;  // no marker where one was expected
constexpr std::uint8_t startOfImage = 0xD8, endOfImage = 0xD9, startOfScan = 0xDA, lineCount = 0xDC,
                       restartInterval = 0xDD, quantization = 0xDB, huffman = 0xC4, comment = 0xFE;

bool startOfFrame(std::uint8_t m) { return m == 0xC0 || m == 0xC1 || m == 0xC2; }
bool restart(std::uint8_t m) { return m >= 0xD0 && m <= 0xD7; }
}  // namespace

// Reads as stb does: past the end every byte is 0.
class JpegTableCheck::Reader {
public:
    explicit Reader(std::span<const std::uint8_t> data) : bytes(data) {}
    bool atEnd() const { return at >= bytes.size(); }
    std::uint8_t byte() { return atEnd() ? 0 : bytes[at++]; }
    int word() {
        const int high = byte();
        return (high << 8) | byte();
    }
    void skip(long count) { at = count < 0 ? bytes.size() : std::min(bytes.size(), at + static_cast<std::size_t>(count)); }
    // The next marker after fill bytes, or `none` when the next byte is no 0xFF.
    std::uint8_t marker() {
        std::uint8_t x = byte();
        if (x != 0xFF) return none;
        while (x == 0xFF && !atEnd()) x = byte();
        return x == 0xFF ? 0 : x;
    }
    // Past a scan's entropy-coded data to the marker that ends it (0xFF 0x00 is a stuffed byte,
    // restart markers belong to the scan); `none` at the end of the bytes.
    std::uint8_t markerAfterScan() {
        while (!atEnd()) {
            if (byte() != 0xFF) continue;
            std::uint8_t c = byte();
            while (c == 0xFF && !atEnd()) c = byte();
            if (c != 0 && !restart(c)) return c;
        }
        return none;
    }

private:
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

bool JpegTableCheck::huffmanTablesSound(std::span<const std::uint8_t> bytes) {
    Reader in(bytes);
    if (in.marker() != startOfImage) return true;
    DefinedTables defined = 0;
    // The header: tables and application segments up to the frame.
    std::uint8_t m = in.marker();
    while (!startOfFrame(m)) {
        const Step step = segment(in, m, defined);
        if (step != Step::Next) return step == Step::Stop;
        m = in.marker();
        while (m == none) {  // padding between segments is skipped byte by byte
            if (in.atEnd()) return true;
            m = in.marker();
        }
    }
    const bool progressive = m == 0xC2;
    in.skip(in.word() - 2);  // the frame header
    // The scans, with tables between them.
    m = in.marker();
    while (m != endOfImage) {
        if (m == startOfScan) {
            const Step step = scanHeader(in, progressive, defined);
            if (step != Step::Next) return step == Step::Stop;
            m = in.markerAfterScan();
            if (m == none) return true;
        } else if (m == lineCount) {
            in.skip(4);
            m = in.marker();
        } else {
            const Step step = segment(in, m, defined);
            if (step != Step::Next) return step == Step::Stop;
            m = in.marker();
        }
    }
    return true;
}

JpegTableCheck::Step JpegTableCheck::segment(Reader& in, std::uint8_t marker, DefinedTables& defined) {
    if (marker == huffman) return huffmanSegment(in, defined);
    if (marker == quantization) return quantizationSegment(in);
    if (marker == restartInterval) {
        if (in.word() != 4) return Step::Stop;
        in.skip(2);
        return Step::Next;
    }
    if ((marker >= 0xE0 && marker <= 0xEF) || marker == comment) {
        const int length = in.word();
        if (length < 2) return Step::Stop;
        in.skip(length - 2);
        return Step::Next;
    }
    return Step::Stop;  // stb gives up on any other marker here
}

JpegTableCheck::Step JpegTableCheck::huffmanSegment(Reader& in, DefinedTables& defined) {
    // Tables follow each other while the declared length lasts.
    for (long left = in.word() - 2; left > 0;) {
        const std::uint8_t q = in.byte();
        if ((q >> 4) > 1 || (q & 15) > 3) return Step::Stop;
        long codes = 0;
        for (int i = 0; i < 16; ++i) codes += in.byte();
        if (codes > 256) return Step::Unsound;
        in.skip(codes);
        defined |= 1u << (4 * (q >> 4) + (q & 15));
        left -= 17 + codes;
        if (in.atEnd()) return Step::Stop;
    }
    return Step::Next;
}

JpegTableCheck::Step JpegTableCheck::quantizationSegment(Reader& in) {
    for (long left = in.word() - 2; left > 0;) {
        const std::uint8_t q = in.byte();
        const bool sixteenBit = (q >> 4) != 0;
        if ((q >> 4) > 1 || (q & 15) > 3) return Step::Stop;
        in.skip(sixteenBit ? 128 : 64);
        left -= sixteenBit ? 129 : 65;
        if (in.atEnd()) return Step::Stop;
    }
    return Step::Next;
}

// A scan decodes every component it names with that component's DC table (a baseline scan, or
// the first pass of a progressive picture's DC scan) and its AC table (a baseline scan, or a
// progressive AC scan). Reads exactly the bytes stb reads; the entropy-coded data follows.
JpegTableCheck::Step JpegTableCheck::scanHeader(Reader& in, bool progressive, DefinedTables defined) {
    const int length = in.word();
    const int components = in.byte();
    if (components < 1 || components > 4 || length != 6 + 2 * components) return Step::Stop;
    DefinedTables dc = 0, ac = 0;
    for (int i = 0; i < components; ++i) {
        in.byte();  // the component's id
        const std::uint8_t tables = in.byte();
        if ((tables >> 4) > 3 || (tables & 15) > 3) return Step::Stop;  // stb refuses such a selector
        dc |= 1u << (tables >> 4);
        ac |= 1u << (4 + (tables & 15));
    }
    const int spectralStart = in.byte();
    in.skip(1);
    const int approximationHigh = in.byte() >> 4;
    if (progressive && spectralStart == 0) ac = 0;
    if (progressive && (spectralStart != 0 || approximationHigh != 0)) dc = 0;
    return ((dc | ac) & ~defined) != 0 ? Step::Unsound : Step::Next;
}
