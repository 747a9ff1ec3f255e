// The lead bytes of code page 932 (Shift JIS), so that the rules that skip
// trail bytes can be tried on any machine: '表' is 95 5C, '一覧' 88 EA 97 97.
#pragma once

inline bool shiftJisLeadBytes(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

inline bool noLeadBytes(unsigned char)
{
    return false;
}
