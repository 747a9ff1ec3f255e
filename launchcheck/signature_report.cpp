/*
 * Reports on one program file's signature: its kind, the name it carries, whether the file changed
 * since signing, and what the platform itself says. The file is opened once, and both the
 * signature and the change checks work from the headers read first. A found signature has its
 * certificate table walked, and the digest is recomputed only when that walk shows no change.
 * Results leave as printed facts, notes and warnings, not as a return value. The structures filled
 * on the way are static, so two calls must not run at once.
 */
#include "signature_report.h"

#include <cstdio>
#include <cstring>

#include "authenticode_digest.h"
#include "byte_source.h"
#include "certificate_table.h"
#include "pe_headers.h"
#include "pe_signature.h"
#include "report.h"
#include "trust_verdict.h"
#include "warnings.h"

namespace {

// The tooLarge text in reportLauncherSignature spells this limit out as a number, so a change of
// peSignatureCapacity has to be carried there by hand.
unsigned char g_signatureBytes[peSignatureCapacity];

// The last line says it too: a status 0 is no promise for a file that
// Windows sees with a bad signature.
void warnChanged()
{
    reportWarning("the launcher's signature no longer matches it (changed after signing): Windows "
                  "takes it as a file with a bad signature; sign it again after the last change");
}

const char* const trustNote =
    "(whether the signer's certificate chain is trusted is for Windows to judge: this check "
    "does not follow it)";

// The table walked whole first: bytes grown inside it or added after it
// escape the digest, so either is a change after signing of its own.
bool reportTableChange(const PeCertificateTable& table)
{
    char text[200];
    // There is no default: each case returns or fills text, and a new PeTableWalk value must do
    // the same, or reportFact would print an unset buffer.
    switch (table.walk) {
    case PeTableWalk::none:
    case PeTableWalk::whole:
        return false;
    case PeTableWalk::outsideFile:
    case PeTableWalk::entryBroken:
        std::snprintf(text, sizeof text, "changed after signing: an entry of the certificate table "
                                         "runs past its %llu bytes",
                      static_cast<unsigned long long>(table.size));
        break;
    // With one entry of 1001 bytes, which counts as 1008, a table of 1016 bytes is reported as
    // 1008 of its 1016.
    case PeTableWalk::notFilled:
        std::snprintf(text, sizeof text,
                      "changed after signing: the certificate table's entries take %llu bytes "
                      "(each rounded to 8) of its %llu",
                      static_cast<unsigned long long>(table.filled),
                      static_cast<unsigned long long>(table.size));
        break;
    case PeTableWalk::padding:
        std::snprintf(text, sizeof text, "changed after signing: a rounding byte between the "
                                         "certificate table's entries is not zero");
        break;
    case PeTableWalk::bytesAfter:
        std::snprintf(text, sizeof text, "changed after signing: %llu bytes follow the certificate table",
                      static_cast<unsigned long long>(table.after));
        break;
    }
    reportFact("since signing", text);
    return true;
}

// Gives the first answer it reaches and stops. Only a change found in the table or in the digest
// calls warnChanged; a digest that is not checked or cannot be recomputed is stated as a fact and
// adds no warning.
void reportDigest(const ByteSource& source, const PeHeaders& headers, const PeSignature& signature)
{
    static PeCertificateTable table;
    walkPeCertificateTable(source, headers, table);
    if (reportTableChange(table)) {
        warnChanged();
        return;
    }
    // The length is tested with the kind because the memcmp below reads sha256Size bytes of
    // signature.digest. A SHA-256 digest of another length gets the second text, as only sha1 has
    // one of its own.
    if (signature.digestKind != PeDigestKind::sha256 || signature.digestLength != sha256Size) {
        reportFact("since signing",
                   signature.digestKind == PeDigestKind::sha1
                       ? "not checked (the signature holds a SHA-1 digest; this check recomputes "
                         "SHA-256 only)"
                       : "not checked (the signature's digest is of a kind this check does not "
                         "compute)");
        return;
    }
    unsigned char digest[sha256Size];
    if (peAuthenticodeSha256(source, headers, digest) != PeDigest::ok) {
        reportFact("since signing", "unknown: the file's layout does not let this check "
                                    "recompute the digest");
        return;
    }
    if (std::memcmp(digest, signature.digest, sha256Size) == 0)
        reportFact("since signing", "unchanged (the file's SHA-256 digest is the signed one)");
    else {
        reportFact("since signing",
                   "changed after signing: the file's SHA-256 digest no longer matches the signed one");
        warnChanged();
    }
}

// The platform's own verdict beside the check's, by name.
void reportPlatformVerdict(const char* programPath)
{
    const TrustVerdict verdict = askTrustVerdict(programPath);
    if (!verdict.asked)
        return;
    char text[200];
    // A code without a symbol is shown in hex, padded to eight digits: 5 prints as 0x00000005.
    if (verdict.symbol != nullptr)
        std::snprintf(text, sizeof text, "%s (%s)", verdict.name, verdict.symbol);
    else
        std::snprintf(text, sizeof text, "%s (0x%08lx)", verdict.name, verdict.code);
    reportFact(verdict.wine ? "Wine says" : "Windows says", text);
    if (verdict.wine)
        reportNote("(under Wine: this is Wine's WinVerifyTrust answering, not Windows')");
}

}  // namespace

void reportLauncherSignature(const char* programPath)
{
    reportHeading("Signature");
    ByteSource source;
    if (!openFileSource(programPath, source)) {
        reportFact("signature", "unknown (the file cannot be read)");
        return;
    }
    static PeHeaders headers;
    static PeSignature signature;
    // The source is open from here on, so each way out has to close it, as the return below and
    // the end of the function do.
    if (readPeHeaders(source, headers) != PeRead::ok) {
        reportFact("signature", "unknown (the headers cannot be read)");
        closeFileSource(source);
        return;
    }
    switch (readPeSignature(source, headers, g_signatureBytes, sizeof g_signatureBytes, signature)) {
    case PeSigned::none:
        reportFact("signature", "none (the launcher carries no Authenticode signature)");
        break;
    case PeSigned::unreadable:
        reportFact("signature", "unreadable (the certificate table does not hold an Authenticode "
                                "signature that reads)");
        break;
    case PeSigned::tooLarge:
        reportFact("signature", "not read (the certificate is larger than the 65536 bytes this "
                                "check reads)");
        break;
    case PeSigned::otherKind:
        reportFact("signature", "not Authenticode (the certificate table holds another kind)");
        break;
    case PeSigned::found:
        reportFact("signature", signature.digestKind == PeDigestKind::sha256
                                    ? "Authenticode, SHA-256"
                                : signature.digestKind == PeDigestKind::sha1 ? "Authenticode, SHA-1"
                                                                             : "Authenticode");
        if (signature.subject[0] == '\0')
            reportFact("signed by", "unknown (the signature carries no certificate of its signer)");
        else
            reportValue("signed by", signature.subject);
        if (signature.subjectCut)
            reportNote("(the name is cut at 511 bytes)");
        reportDigest(source, headers, signature);
        // Said whatever reportDigest found: a matching digest speaks for the file's bytes, not for
        // the signer.
        reportNote(trustNote);
        break;
    }
    // Reached from each case above, a missing or unreadable signature included; the early returns
    // for a file that cannot be opened or whose headers cannot be read skip it.
    reportPlatformVerdict(programPath);
    closeFileSource(source);
}
