/*
 * Decompresses a raw deflate stream from one memory buffer into another, with no header or
 * checksum around it. inflateRaw reads each block's three header bits and passes the Stream to the
 * handler for its type; the two compressed types prepare Huffman tables and share codes for the
 * data. Input position, leftover bits and output position live in Stream and carry over from block
 * to block, so a copy may reach back into earlier blocks. Reading past the input sets a flag that
 * is never cleared, and callers must test it, since bits returns 0 then.
 */
#include "inflate.h"

namespace {

constexpr int maxBits = 15;
constexpr int maxLiteralCodes = 288;
constexpr int maxDistanceCodes = 30;

struct Stream {
    const unsigned char* in;
    std::size_t inLength;
    std::size_t inAt;
    unsigned bitBuffer;
    int bitCount;
    unsigned char* out;
    std::size_t capacity;
    std::size_t outAt;
    bool overrun;  // a read past in
};

// Codes by length: count[n] codes of n bits, symbol lists them in code order.
struct Huffman {
    // count[0] holds the number of symbols without a code; decode never looks at it.
    short count[maxBits + 1];
    short symbol[maxLiteralCodes];
};

// Takes bits from the low end of each byte: with nothing buffered, 3 bits of 0x0D give 5 and leave
// 5 bits holding 1. Whole bytes are fetched only when needed, so fewer than 8 bits remain after a
// call. A need of 0 reads nothing and gives 0.
int bits(Stream& s, int need)
{
    unsigned value = s.bitBuffer;
    while (s.bitCount < need) {
        if (s.inAt >= s.inLength) {
            s.overrun = true;
            return 0;
        }
        value |= static_cast<unsigned>(s.in[s.inAt++]) << s.bitCount;
        s.bitCount += 8;
    }
    s.bitBuffer = value >> need;
    s.bitCount -= need;
    return static_cast<int>(value & ((1u << need) - 1));
}

// Builds the table from code lengths; false when lengths over-subscribe.
bool build(Huffman& h, const short* lengths, int n)
{
    for (short& c : h.count)
        c = 0;
    for (int i = 0; i < n; ++i)
        h.count[lengths[i]]++;
    // left counts the codes still free at each length: it doubles with every bit and loses those
    // used. Lengths 2, 1, 3, 3 give 1, 1, 0. A remainder above 0 is accepted; decode returns -1
    // for the codes nobody has.
    int left = 1;
    for (int len = 1; len <= maxBits; ++len) {
        left <<= 1;
        left -= h.count[len];
        if (left < 0)
            return false;
    }
    short offsets[maxBits + 1];
    offsets[1] = 0;
    for (int len = 1; len < maxBits; ++len)
        offsets[len + 1] = static_cast<short>(offsets[len] + h.count[len]);
    // Going through symbols in ascending order sorts equal lengths by symbol, which the canonical
    // code requires. Lengths 2, 1, 3, 3 list the symbols as 1, 0, 2, 3.
    for (int i = 0; i < n; ++i) {
        if (lengths[i] != 0)
            h.symbol[offsets[lengths[i]]++] = static_cast<short>(i);
    }
    return true;
}

// One symbol, or -1 on a code the table lacks or a read past in.
int decode(Stream& s, const Huffman& h)
{
    // Huffman codes arrive highest bit first, hence one bit at a time. first is the lowest code of
    // the current length and index its place in symbol. For the list 1, 0, 2, 3, the bits 1, 0
    // make code 2 at length 2, where first is 2 and index 1, giving symbol 0.
    int code = 0, first = 0, index = 0;
    for (int len = 1; len <= maxBits; ++len) {
        code |= bits(s, 1);
        if (s.overrun)
            return -1;
        int count = h.count[len];
        if (code - count < first)
            return h.symbol[index + (code - first)];
        index += count;
        first += count;
        first <<= 1;
        code <<= 1;
    }
    return -1;
}

const short lengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                              31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const short lengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                               2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const short distanceBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,
                                33,  49,  65,  97,  129, 193,  257,  385,  513,  769,
                                1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const short distanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

InflateResult codes(Stream& s, const Huffman& literals, const Huffman& distances)
{
    for (;;) {
        int symbol = decode(s, literals);
        if (symbol < 0)
            return InflateResult::damaged;
        if (symbol < 256) {
            if (s.outAt >= s.capacity)
                return InflateResult::tooLong;
            s.out[s.outAt++] = static_cast<unsigned char>(symbol);
            continue;
        }
        if (symbol == 256)
            return InflateResult::ok;
        symbol -= 257;
        // The fixed table also has codes for symbols 286 and 287, which stand for no length and
        // would index past lengthBase.
        if (symbol >= 29)
            return InflateResult::damaged;
        // Symbol 266 becomes index 9: base 13 and one extra bit, so a length of 13 or 14.
        std::size_t length = static_cast<std::size_t>(lengthBase[symbol] +
                                                      bits(s, lengthExtra[symbol]));
        int d = decode(s, distances);
        if (d < 0 || d >= 30 || s.overrun)
            return InflateResult::damaged;
        std::size_t distance = static_cast<std::size_t>(distanceBase[d] + bits(s, distanceExtra[d]));
        // A distance beyond the bytes written so far would read before the start of out.
        if (s.overrun || distance > s.outAt)
            return InflateResult::damaged;
        if (length > s.capacity - s.outAt)
            return InflateResult::tooLong;
        // Must copy forward byte by byte, as source and target may overlap: distance 1 with length
        // 5 repeats the last byte five times.
        for (std::size_t i = 0; i < length; ++i, ++s.outAt)
            s.out[s.outAt] = s.out[s.outAt - distance];
    }
}

InflateResult fixedBlock(Stream& s)
{
    static Huffman literals, distances;
    static bool built = false;
    if (!built) {
        short lengths[maxLiteralCodes];
        int i = 0;
        for (; i < 144; ++i)
            lengths[i] = 8;
        for (; i < 256; ++i)
            lengths[i] = 9;
        for (; i < 280; ++i)
            lengths[i] = 7;
        for (; i < maxLiteralCodes; ++i)
            lengths[i] = 8;
        build(literals, lengths, maxLiteralCodes);
        // Thirty 5-bit codes leave two of the 32 unused; build accepts that, and decode returns -1
        // for those two.
        for (i = 0; i < maxDistanceCodes; ++i)
            lengths[i] = 5;
        build(distances, lengths, maxDistanceCodes);
        built = true;
    }
    return codes(s, literals, distances);
}

bool complete(const Huffman& h, int n)
{
    // A table of one code or more, not only zero lengths.
    return h.count[0] != n;
}

InflateResult dynamicBlock(Stream& s)
{
    static const short order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    int literalCount = bits(s, 5) + 257;
    int distanceCount = bits(s, 5) + 1;
    int codeCount = bits(s, 4) + 4;
    if (s.overrun || literalCount > 286 || distanceCount > 30)
        return InflateResult::damaged;
    short lengths[maxLiteralCodes + maxDistanceCodes] = {};
    // The lengths come in the order above and trailing ones may be omitted; those stay 0 from the
    // initializer.
    for (int i = 0; i < codeCount; ++i)
        lengths[order[i]] = static_cast<short>(bits(s, 3));
    Huffman lengthCodes;
    if (s.overrun || !build(lengthCodes, lengths, 19))
        return InflateResult::damaged;
    int at = 0;
    // Overwrites the array from the start, which is fine because lengthCodes is already built.
    // Literal and distance lengths form one sequence, so a repeat may run across the boundary
    // between them.
    while (at < literalCount + distanceCount) {
        int symbol = decode(s, lengthCodes);
        if (symbol < 0)
            return InflateResult::damaged;
        if (symbol < 16) {
            lengths[at++] = static_cast<short>(symbol);
            continue;
        }
        short repeated = 0;
        int times;
        if (symbol == 16) {
            if (at == 0)
                return InflateResult::damaged;
            repeated = lengths[at - 1];
            times = 3 + bits(s, 2);
        } else if (symbol == 17) {
            times = 3 + bits(s, 3);
        } else {
            times = 11 + bits(s, 7);
        }
        if (s.overrun || at + times > literalCount + distanceCount)
            return InflateResult::damaged;
        while (times-- > 0)
            lengths[at++] = repeated;
    }
    // Without a code for symbol 256 the block could never end.
    if (lengths[256] == 0)
        return InflateResult::damaged;
    Huffman literals, distances;
    if (!build(literals, lengths, literalCount) || !complete(literals, literalCount) ||
        !build(distances, lengths + literalCount, distanceCount))
        return InflateResult::damaged;
    return codes(s, literals, distances);
}

InflateResult storedBlock(Stream& s)
{
    // A stored block starts at the next byte boundary; the fewer than 8 bits still buffered are
    // padding.
    s.bitBuffer = 0;
    s.bitCount = 0;
    if (s.inLength - s.inAt < 4)
        return InflateResult::damaged;
    std::size_t length = s.in[s.inAt] | (static_cast<std::size_t>(s.in[s.inAt + 1]) << 8);
    std::size_t check = s.in[s.inAt + 2] | (static_cast<std::size_t>(s.in[s.inAt + 3]) << 8);
    s.inAt += 4;
    // The second field must be the complement of the first: length 5 goes with 0xFFFA.
    if (length != (~check & 0xFFFF) || length > s.inLength - s.inAt)
        return InflateResult::damaged;
    if (length > s.capacity - s.outAt)
        return InflateResult::tooLong;
    for (std::size_t i = 0; i < length; ++i)
        s.out[s.outAt++] = s.in[s.inAt++];
    return InflateResult::ok;
}

}  // namespace

InflateResult inflateRaw(const unsigned char* in, std::size_t inLength, unsigned char* out,
                         std::size_t capacity, std::size_t& written)
{
    Stream s = {in, inLength, 0, 0, 0, out, capacity, 0, false};
    // Stays 0 on any failure, even though out may already hold part of the data.
    written = 0;
    int last;
    do {
        // The last-block flag comes before the type, and the loop tests it only after the block is
        // decoded. Input after the final block is ignored.
        last = bits(s, 1);
        int type = bits(s, 2);
        if (s.overrun)
            return InflateResult::damaged;
        InflateResult result = type == 0   ? storedBlock(s)
                               : type == 1 ? fixedBlock(s)
                               : type == 2 ? dynamicBlock(s)
                                           : InflateResult::damaged;
        if (result != InflateResult::ok)
            return result;
    } while (!last);
    written = s.outAt;
    return InflateResult::ok;
}
