// A bounded inflater (RFC 1951, raw deflate): what a jar's manifest entry
// is usually stored as. Reads only in, writes only out; a stream that would
// read past in or write past out fails.
#pragma once

#include <cstddef>

enum class InflateResult { ok, damaged, tooLong };

// Inflates the raw deflate stream in[0, inLength) into out (capacity
// bytes); written holds the bytes written when ok.
InflateResult inflateRaw(const unsigned char* in, std::size_t inLength, unsigned char* out,
                         std::size_t capacity, std::size_t& written);
