// What the platform itself says of a program's signature: on Windows,
// WinVerifyTrust (no user interface, no revocation check), loaded at run
// time so that the check imports only what every Windows has; under Wine,
// what Wine's own wintrust answers. Nothing on Linux.
#pragma once

struct TrustVerdict {
    bool asked;          // false: no platform verdict here
    bool wine;           // the answer is Wine's, not Windows'
    unsigned long code;  // WinVerifyTrust's result
    const char* name;    // "valid", "no signature", "bad digest", "untrusted root", ...
    const char* symbol;  // its constant's name ("TRUST_E_BAD_DIGEST"), or null
};

// Asks about the file at path (in the check's ANSI code page).
TrustVerdict askTrustVerdict(const char* path);
