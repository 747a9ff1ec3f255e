/*
 * Reads a file in chunks of 4096 bytes and translates each straight into the caller's area. Plain
 * bytes are copied in runs up to the next CR, and the byte after that CR decides what is written
 * for it. The reading loop owns both flags and passes them by reference, so chunks must be
 * translated in file order with the same pair.
 */
#include "text_mode.h"

#include <cstring>

namespace {
constexpr unsigned char carriageReturn = 0x0D;
constexpr unsigned char lineFeed = 0x0A;
constexpr unsigned char endOfFile = 0x1A;  // Ctrl-Z
}  // namespace

std::size_t translateTextMode(const unsigned char* raw, std::size_t rawLength, char* out,
                              std::size_t room, bool& carriageReturnPending, bool& ended)
{
    std::size_t written = 0;
    if (ended)
        return 0;
    // With rawLength cut here, Ctrl-Z acts as the end of the input below, and ended tells that a
    // CR in last place has no partner to come.
    if (const void* stop = std::memchr(raw, endOfFile, rawLength)) {
        rawLength = static_cast<std::size_t>(static_cast<const unsigned char*>(stop) - raw);
        ended = true;
    }
    std::size_t at = 0;
    // For chunks "a CR" and "LF b", the first call writes one byte and this one writes LF, then b.
    // If Ctrl-Z comes first instead, rawLength is 0 and ended lets the CR out alone.
    if (carriageReturnPending && written < room && (at < rawLength || ended)) {
        // The CR held back from the previous read: a pair becomes one LF.
        carriageReturnPending = false;
        if (at < rawLength && raw[at] == lineFeed) {
            out[written++] = static_cast<char>(lineFeed);
            ++at;
        } else {
            out[written++] = static_cast<char>(carriageReturn);
        }
    }
    while (at < rawLength && written < room) {
        const unsigned char* run = raw + at;
        std::size_t runLength = rawLength - at;
        const void* cr = std::memchr(run, carriageReturn, runLength);
        std::size_t plain = cr ? static_cast<std::size_t>(static_cast<const unsigned char*>(cr) - run)
                               : runLength;
        if (plain > room - written)
            plain = room - written;
        std::memcpy(out + written, run, plain);
        written += plain;
        at += plain;
        // Past this test at lies inside the input and out has a free byte, which the single writes
        // below rely on.
        if (at == rawLength || written == room || raw[at] != carriageReturn)
            continue;
        if (at + 1 == rawLength) {
            // The pair may be split across two reads; decide with the next one.
            if (ended)
                out[written++] = static_cast<char>(carriageReturn);
            else
                carriageReturnPending = true;
            at += 1;
        } else if (raw[at + 1] == lineFeed) {
            out[written++] = static_cast<char>(lineFeed);
            at += 2;
        } else {
            out[written++] = static_cast<char>(carriageReturn);
            at += 1;
        }
    }
    return written;
}

std::size_t readTextMode(std::FILE* file, char* area, std::size_t capacity)
{
    unsigned char chunk[4096];
    std::size_t used = 0;
    bool carriageReturnPending = false;
    bool ended = false;
    while (used < capacity && !ended) {
        std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
        // The loop condition leaves at least one free byte, so a held-back CR fits.
        if (got == 0) {
            // End of file or a read error: a held-back CR was a lone one.
            if (carriageReturnPending)
                area[used++] = static_cast<char>(carriageReturn);
            break;
        }
        used += translateTextMode(chunk, got, area + used, capacity - used, carriageReturnPending,
                                  ended);
    }
    return used;
}
