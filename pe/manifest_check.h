// Whether a manifest is one Windows can take: well-formed XML (UTF-8) whose
// root element is an assembly of the side-by-side namespace. Windows refuses
// to start a program whose manifest it cannot parse. The reading is bounded:
// one pass over the bytes, a stack of at most manifestMaxDepth open elements,
// and the first fault is told in the words of libxml2's own complaints, so
// that the build (which asks xmllint) and the stamping tool refuse the same
// files with the same line.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int manifestMaxDepth = 64;
constexpr unsigned manifestMaxAttributes = 256;  // on one element
constexpr std::size_t manifestComplaintCapacity = 256;

enum class ManifestFault { none, notXml, documentType, rootNotAssembly };

struct ManifestCheck {
    ManifestFault fault;
    char complaint[manifestComplaintCapacity];  // notXml: "line N: what"
};

void checkManifestText(const std::uint8_t* data, std::size_t size, ManifestCheck& check);
