// What a program's manifest asks of its ANSI code page: the text of its
// activeCodePage element, outside comments and character data sections,
// taken as the loader takes it: only in the namespace of the 2019 Windows
// settings, however that namespace is declared (on the element or an
// enclosing one, as the default or through a prefix). A single pass over
// the bytes given.
#pragma once

#include <cstddef>

// The namespace whose activeCodePage the loader reads.
constexpr char windowsSettings2019[] = "http://schemas.microsoft.com/SMI/2019/WindowsSettings";

enum class ManifestCodePage {
    system,  // no activeCodePage the loader reads: the system's ANSI code page
    utf8,    // "UTF-8", in any case, blanks around it ignored
    other,   // another value ("Legacy", a locale name)
    ignored, // only under another namespace, or none: the system's code page
};

ManifestCodePage manifestCodePage(const char* text, std::size_t length);
