#include "trust_verdict.h"

// Linux has no verdict on a Windows program's signature.
TrustVerdict askTrustVerdict(const char*)
{
    return TrustVerdict{false, false, 0, "", nullptr};
}
