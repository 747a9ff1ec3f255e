// Whether a manifest is one Windows' side-by-side parser takes: well-formed
// XML 1.0 in UTF-8 (its declaration's version, encoding and standalone as
// XML 1.0 writes them, the encoding the bytes' own), whose root element is
// an assembly of the side-by-side namespace with manifestVersion="1.0".
// Windows refuses to start a program whose manifest it cannot parse. The
// reading is bounded: one pass over the bytes, a stack of at most
// manifestMaxDepth open elements, and the first fault told in the words of
// libxml2's own complaints where it has one. The build (through
// manifest_check_main.cpp) and the stamping tool both judge with this, and
// refuse with the same line. A manifest that holds a processing instruction
// or a CDATA section anywhere is one the parser ignores whole (measured
// under Wine: the program starts without any of its settings); the tools
// refuse it too.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int manifestMaxDepth = 64;
// The largest file the tools read as a manifest, less one (the build
// refuses one this size before it reads it); the launch check reads the
// launcher's up to the same size. The tools' own limit, for their fixed
// buffers: Wine's loader takes a manifest of 16 MiB.
constexpr std::size_t manifestMaxSize = 256u << 10;
constexpr unsigned manifestMaxAttributes = 256;  // on one element
constexpr std::size_t manifestComplaintCapacity = 256;

enum class ManifestFault {
    none,
    notXml,
    documentType,
    rootNotAssembly,
    manifestVersion,
    instruction,  // well-formed, but the parser ignores it: see above
    cdata,        // likewise
};

// Whether the parser ignores the manifest (the program starts without its
// settings) rather than refusing it.
bool manifestIgnored(ManifestFault fault);

struct ManifestCheck {
    ManifestFault fault;
    char complaint[manifestComplaintCapacity];  // notXml: "line N: what"
    bool versionGiven;                          // manifestVersion: some other value
    char version[32];                           // that value, cut to fit
};

void checkManifestText(const std::uint8_t* data, std::size_t size, ManifestCheck& check);

// What is wrong, as the end of "... is not a usable manifest: "; "" for
// none. Written into buffer when it needs to be.
const char* manifestReason(const ManifestCheck& check, char* buffer, std::size_t capacity);
