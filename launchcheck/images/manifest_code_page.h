// What a program's manifest asks of its ANSI code page: the text of its
// activeCodePage element (any namespace prefix), outside comments and
// character data sections. A single pass over the bytes given.
#pragma once

#include <cstddef>

enum class ManifestCodePage {
    system,  // no activeCodePage: the system's ANSI code page
    utf8,    // "UTF-8", in any case, blanks around it ignored
    other,   // another value ("Legacy", a locale name)
};

ManifestCodePage manifestCodePage(const char* text, std::size_t length);
