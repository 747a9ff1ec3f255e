// The Authenticode digest of a Windows image, as the Authenticode PE format
// defines it: the headers without the CheckSum field and the certificate
// table's directory entry, then each section's file data in the order of
// their file offsets, then whatever follows the last section up to the
// certificate table. What a signature records, recomputed from the file.
// The sections are taken as the file holds them, the bytes between them
// too, so the image after its headers is hashed in one run up to the table: where a linker leaves a section's raw size unaligned (GNU ld does,
// for a resource section), the format's count of bytes hashed would hash
// the last section's end twice, and signers (osslsigncode among them) hash
// the file in order instead. For sections that abut, the two agree.
#pragma once

#include "byte_source.h"
#include "pe_headers.h"
#include "sha256.h"

enum class PeDigest {
    ok,
    unreadable,  // a part the digest covers lies outside the file or the run
};

// The SHA-256 digest of the image in source, whose headers are read.
PeDigest peAuthenticodeSha256(const ByteSource& source, const PeHeaders& headers,
                              unsigned char (&digest)[sha256Size]);
