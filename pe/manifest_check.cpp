/*
 * Reads a manifest as XML in one forward pass, without building a tree, and records the first
 * thing wrong with it. The whole text is checked for valid characters first; then the declaration,
 * the comments and instructions around the root, and the root element with its content are read
 * through one shared cursor. A reader that meets a fault marks the cursor as failed, and the loops
 * above it stop on that mark. The root's name, namespace and version are judged only once the text
 * has proved well-formed, and constructs that merely get a manifest ignored are reported last.
 */
#include "manifest_check.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr char assemblyNamespace[] = "urn:schemas-microsoft-com:asm.v1";

// The cursor the readers share. After the character check, at moves through advance, which keeps
// line in step with it; the one exception is the jump over the byte order mark, which holds no
// line break. at never passes size.
struct Text {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at;
    unsigned line;
    // Once set it stays set: fail ignores later complaints, and the reading loops test it to stop.
    bool failed;
    ManifestCheck* check;
    ManifestFault ignoredFor;  // the first that the parser ignores the manifest for
};

// A piece of the manifest's own bytes, not a copy and not zero-terminated, so it is valid only as
// long as the data is. The line is where the piece begins, which lets a complaint about an end tag
// name the line of its start tag.
struct Span {
    const std::uint8_t* start;
    std::size_t length;
    unsigned line;
};

bool atEnd(const Text& t)
{
    return t.at >= t.size;
}

int peek(const Text& t, std::size_t ahead = 0)
{
    // Past the end this gives -1, which is neither a blank nor a name character, so loops over
    // those classes end there without a test of their own. Bytes come back as 0 to 255, never
    // negative.
    return t.at + ahead < t.size ? t.data[t.at + ahead] : -1;
}

void advance(Text& t, std::size_t count = 1)
{
    // Stops at the end even if count asks for more, which keeps at within size for the subtraction
    // in startsWith.
    for (std::size_t i = 0; i < count && t.at < t.size; ++i) {
        if (t.data[t.at] == '\n')
            ++t.line;
        ++t.at;
    }
}

bool startsWith(const Text& t, const char* prefix)
{
    const std::size_t length = std::strlen(prefix);
    // The length is compared first, so memcmp stays inside the data when fewer bytes are left than
    // the prefix has.
    return length <= t.size - t.at && std::memcmp(t.data + t.at, prefix, length) == 0;
}

// The first complaint only; the line is where the reading stands.
void fail(Text& t, const char* format, const char* a = "", unsigned n = 0, const char* b = "")
{
    if (t.failed)
        return;
    t.failed = true;
    // The 24 bytes held back leave room for "line ", up to ten digits and ": ", 17 characters in
    // all, so the prefix does not cut off the end of the message.
    char what[manifestComplaintCapacity - 24];
    // The arguments go in the fixed order text, number, text. A format that wants only the number
    // must therefore begin with a %s that is given "", as the callers with "%s%u" do.
    std::snprintf(what, sizeof what, format, a, n, b);
    std::snprintf(t.check->complaint, sizeof t.check->complaint, "line %u: %s", t.line, what);
    t.check->fault = ManifestFault::notXml;
}

bool isBlank(int c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

void skipBlanks(Text& t)
{
    while (isBlank(peek(t)))
        advance(t);
}

bool isNameStart(int c)
{
    // Bytes from 0x80 up count as name characters without a closer look. checkCharacters has
    // already shown that they form whole characters, so a name such as "é", bytes C3 A9, is taken
    // in one piece.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}

bool isNameChar(int c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// A name, copied out as a bounded C string for the complaints.
Span readName(Text& t)
{
    // If no name starts here the length stays 0 and the cursor does not move; callers test the
    // length to tell a missing name.
    Span name{t.data + t.at, 0, t.line};
    if (!isNameStart(peek(t)))
        return name;
    while (isNameChar(peek(t))) {
        advance(t);
        ++name.length;
    }
    return name;
}

void nameText(const Span& name, char* out, std::size_t capacity)
{
    // Cuts a long name to fit and leaves room for the zero: with a buffer of 64, at most 63 bytes
    // are copied. The copies serve messages only; comparisons use the full spans.
    std::size_t length = name.length < capacity - 1 ? name.length : capacity - 1;
    std::memcpy(out, name.start, length);
    out[length] = '\0';
}

bool sameName(const Span& a, const Span& b)
{
    return a.length == b.length && std::memcmp(a.start, b.start, a.length) == 0;
}

// Whole UTF-8, no character XML forbids.
bool checkCharacters(Text& t)
{
    // Scans with a position and line of its own, so that on success the cursor is still at the
    // start for the readers. On a fault the line is handed to the cursor first, because fail takes
    // it from there.
    std::size_t at = 0;
    unsigned line = 1;
    while (at < t.size) {
        const unsigned lead = t.data[at];
        std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2
                           : lead >= 0xE0 && lead < 0xF0 ? 3 : lead >= 0xF0 && lead < 0xF5 ? 4 : 0;
        bool good = length != 0 && length <= t.size - at;
        // The shift makes the mask for the lead byte's payload: for length 3, 0x7F >> 3 is 0x0F,
        // so a lead of 0xE2 contributes 2. For length 0 the result is not used, as good is already
        // false.
        std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t i = 1; good && i < length; ++i) {
            const unsigned trail = t.data[at + i];
            good = trail >= 0x80 && trail < 0xC0;
            code = code << 6 | (trail & 0x3F);
        }
        // The smallest code that needs each length, indexed by that length; a smaller code is an
        // overlong form.
        static const std::uint32_t least[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (good)
            good = code >= least[length] && code <= 0x10FFFF && !(code >= 0xD800 && code < 0xE000);
        if (!good) {
            t.line = line;
            fail(t, "Input is not proper UTF-8, indicate encoding !");
            return false;
        }
        if ((code < 0x20 && code != '\t' && code != '\n' && code != '\r') || code == 0xFFFE ||
            code == 0xFFFF) {
            t.line = line;
            fail(t, "Char 0x%s%X out of allowed range", "", code);
            return false;
        }
        if (code == '\n')
            ++line;
        at += length;
    }
    return true;
}

// After "&": a predefined entity or a character reference, then ";".
void readReference(Text& t)
{
    advance(t);
    if (peek(t) == '#') {
        advance(t);
        bool hex = peek(t) == 'x';
        if (hex)
            advance(t);
        std::uint32_t value = 0;
        int digits = 0;
        for (;;) {
            int c = peek(t);
            int digit = c >= '0' && c <= '9' ? c - '0'
                      : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (digit < 0)
                break;
            // Growth stops once the value is out of range, while the digits are still consumed.
            // The largest value reached is 0x10FFFF * 16 + 15 = 0x10FFFFF, so a long run of digits
            // cannot wrap round to a valid code.
            if (value <= 0x10FFFF)
                value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
            ++digits;
            advance(t);
        }
        if (digits == 0 || peek(t) != ';') {
            fail(t, "CharRef: invalid decimal value");
            return;
        }
        advance(t);
        // A reference may not bring in a character that is forbidden when written directly: &#9;
        // passes, &#0; and &#xD800; do not.
        if (value > 0x10FFFF || (value < 0x20 && value != 9 && value != 10 && value != 13) ||
            (value >= 0xD800 && value < 0xE000) || value == 0xFFFE || value == 0xFFFF)
            fail(t, "xmlParseCharRef: invalid xmlChar value %s%u", "", value);
        return;
    }
    Span name = readName(t);
    if (name.length == 0 || peek(t) != ';') {
        fail(t, "EntityRef: expecting ';'");
        return;
    }
    advance(t);
    // XML's five predefined entities are the whole list, because a document type, the place to
    // declare more, is refused.
    static const char* const known[] = {"lt", "gt", "amp", "quot", "apos"};
    for (const char* entity : known) {
        if (name.length == std::strlen(entity) && std::memcmp(name.start, entity, name.length) == 0)
            return;
    }
    char text[64];
    nameText(name, text, sizeof text);
    fail(t, "Entity '%s' not defined", text);
}

// "<!--" up to "-->", with no "--" inside.
void readComment(Text& t)
{
    advance(t, 4);
    const std::size_t start = t.at;
    while (!t.failed) {
        if (atEnd(t)) {
            fail(t, "Comment not terminated");
            return;
        }
        if (startsWith(t, "--")) {
            // Two hyphens may appear only as part of the end, so "--->" fails as well: its first
            // two hyphens are followed by a third, not by ">".
            if (peek(t, 2) != '>') {
                // libxml2 quotes the comment so far; its first line is the
                // complaint's end.
                char text[96];
                std::size_t length = 0;
                while (start + length < t.at && length < sizeof text - 1 &&
                       t.data[start + length] != '\n')
                    ++length;
                std::memcpy(text, t.data + start, length);
                text[length] = '\0';
                fail(t, "Double hyphen within comment: <!--%s", text);
                return;
            }
            advance(t, 3);
            return;
        }
        advance(t);
    }
}

// "<?target ... ?>"; the declaration "xml" is readDeclaration's, at the very
// start only.
void readInstruction(Text& t)
{
    advance(t, 2);
    Span target = readName(t);
    if (target.length == 0) {
        fail(t, "xmlParsePI : no target name");
        return;
    }
    // Setting bit 0x20 folds the case, so "XML" and "Xml" are caught too. The length test keeps
    // longer targets such as "xml-stylesheet" out of this.
    bool isXml = target.length == 3 && (target.start[0] | 0x20) == 'x' &&
                 (target.start[1] | 0x20) == 'm' && (target.start[2] | 0x20) == 'l';
    if (isXml) {
        fail(t, "XML declaration allowed only at the start of the document");
        return;
    }
    while (!t.failed) {
        if (atEnd(t)) {
            char name[64];
            nameText(target, name, sizeof name);
            fail(t, isXml ? "parsing XML declaration: '?>' expected" : "ParsePI: PI %s never end ...",
                 name);
            return;
        }
        if (startsWith(t, "?>")) {
            advance(t, 2);
            // An instruction is well-formed XML, so reading goes on. Only the first such construct
            // is kept, and checkManifestText reports it if nothing worse turns up.
            if (t.ignoredFor == ManifestFault::none)
                t.ignoredFor = ManifestFault::instruction;
            return;
        }
        advance(t);
    }
}

// S? '=' S? and a quoted value; false (and the complaint) otherwise.
bool readEquals(Text& t, Span& value)
{
    skipBlanks(t);
    if (peek(t) != '=') {
        fail(t, "parsing XML declaration: '=' expected");
        return false;
    }
    advance(t);
    skipBlanks(t);
    const int quote = peek(t);
    if (quote != '"' && quote != '\'') {
        fail(t, "String not started expecting ' or \"");
        return false;
    }
    advance(t);
    // Every value of the declaration is a name of letters, digits, '.', '_'
    // and '-': anything else ends it, so a complaint quoting it stays one line.
    value = Span{t.data + t.at, 0, t.line};
    while (isNameChar(peek(t)) && peek(t) != ':' && peek(t) < 0x80)
        advance(t);
    // The value ended at the first byte outside the allowed set. If that byte is not the quote
    // that opened it, as with the space in "UTF 8", the value counts as not closed.
    if (peek(t) != quote) {
        fail(t, "String not closed expecting \" or '");
        return false;
    }
    value.length = static_cast<std::size_t>(t.data + t.at - value.start);
    advance(t);
    return true;
}

bool spanIs(const Span& span, const char* text, bool anyCase)
{
    const std::size_t length = std::strlen(text);
    if (span.length != length)
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        // Only the span's letters are raised to upper case, so with anyCase the text compared
        // against must itself be in upper case, as "UTF-8" is.
        int a = span.start[i], b = static_cast<unsigned char>(text[i]);
        if (anyCase && a >= 'a' && a <= 'z')
            a -= 'a' - 'A';
        if (a != b)
            return false;
    }
    return true;
}

// The XML declaration, as XML 1.0 writes it: version, then encoding and
// standalone, each optional, in that order, nothing else. The bytes are
// UTF-8 (checked before), so an encoding must say so.
void readDeclaration(Text& t)
{
    advance(t, 5);
    skipBlanks(t);  // the caller saw one
    if (!startsWith(t, "version")) {
        fail(t, "Malformed declaration expecting version");
        return;
    }
    advance(t, 7);
    Span value;
    if (!readEquals(t, value))
        return;
    char text[64];
    if (!spanIs(value, "1.0", false)) {
        nameText(value, text, sizeof text);
        fail(t, "Unsupported version '%s'", text);
        return;
    }
    // Whether a blank stood here has to be noted before it is skipped:
    // version="1.0"encoding="UTF-8" is refused for the lack of one, while "?>" may follow
    // directly.
    bool blank = isBlank(peek(t));
    skipBlanks(t);
    if (startsWith(t, "encoding")) {
        if (!blank) {
            fail(t, "Blank needed here");
            return;
        }
        advance(t, 8);
        if (!readEquals(t, value))
            return;
        // The name must begin with a letter, so an empty value and "8859" fail here, before the
        // comparison with UTF-8. Lower-case "utf-8" is accepted.
        bool named = value.length > 0 && ((value.start[0] | 0x20) >= 'a' && (value.start[0] | 0x20) <= 'z');
        for (std::size_t i = 1; named && i < value.length; ++i)
            named = isNameChar(value.start[i]) && value.start[i] != ':' && value.start[i] < 0x80;
        if (!named) {
            fail(t, "Invalid XML encoding name");
            return;
        }
        if (!spanIs(value, "UTF-8", true)) {
            nameText(value, text, sizeof text);
            fail(t, "Document labelled %s but has UTF-8 content", text);
            return;
        }
        blank = isBlank(peek(t));
        skipBlanks(t);
    }
    if (startsWith(t, "standalone")) {
        if (!blank) {
            fail(t, "Blank needed here");
            return;
        }
        advance(t, 10);
        if (!readEquals(t, value))
            return;
        if (!spanIs(value, "yes", false) && !spanIs(value, "no", false)) {
            fail(t, "standalone accepts only 'yes' or 'no'");
            return;
        }
        skipBlanks(t);
    }
    if (!startsWith(t, "?>")) {
        fail(t, "parsing XML declaration: '?>' expected");
        return;
    }
    advance(t, 2);
}

// Inside a start tag after its name: attributes, then ">" or "/>". Hands
// back the root's namespace when asked (the attribute xmlns or xmlns:PREFIX),
// and its manifestVersion.
bool readAttributes(Text& t, const Span& element, bool& empty, const Span* prefix, Span* ns,
                    Span* version)
{
    char elementName[64];
    nameText(element, elementName, sizeof elementName);
    // Holds the names already met on this element, to find duplicates. Its size is the limit on
    // attributes, so the test against manifestMaxAttributes has to come before a name is stored.
    Span seen[manifestMaxAttributes];
    int seenCount = 0;
    for (;;) {
        // A blank is required before an attribute but not before ">" or "/>", so the tag's ends
        // are tested first and a missing blank is a fault only after them.
        bool blank = isBlank(peek(t));
        skipBlanks(t);
        if (atEnd(t)) {
            if (!blank && seenCount > 0)
                fail(t, "attributes construct error");
            else
                fail(t, "Couldn't find end of Start Tag %s line %u", elementName, element.line);
            return false;
        }
        if (peek(t) == '>') {
            advance(t);
            empty = false;
            return true;
        }
        if (startsWith(t, "/>")) {
            advance(t, 2);
            empty = true;
            return true;
        }
        if (!blank) {
            fail(t, "attributes construct error");
            return false;
        }
        Span name = readName(t);
        if (name.length == 0) {
            fail(t, "attributes construct error");
            return false;
        }
        char nameCopy[64];
        nameText(name, nameCopy, sizeof nameCopy);
        for (int i = 0; i < seenCount; ++i) {
            if (sameName(seen[i], name)) {
                fail(t, "Attribute %s redefined", nameCopy);
                return false;
            }
        }
        if (seenCount == manifestMaxAttributes) {
            fail(t, "more than %s%u attributes on one element", "", manifestMaxAttributes);
            return false;
        }
        seen[seenCount++] = name;
        skipBlanks(t);
        if (peek(t) != '=') {
            fail(t, "Specification mandates value for attribute %s", nameCopy);
            return false;
        }
        advance(t);
        skipBlanks(t);
        int quote = peek(t);
        if (quote != '"' && quote != '\'') {
            fail(t, "AttValue: \" or ' expected");
            return false;
        }
        advance(t);
        Span value{t.data + t.at, 0, t.line};
        // Only the quote that opened the value ends it, so the other kind may stand inside. Line
        // breaks are allowed as well, and advance counts them.
        while (!t.failed && peek(t) != quote) {
            if (atEnd(t)) {
                fail(t, "AttValue: ' expected");
                return false;
            }
            if (peek(t) == '<') {
                fail(t, "Unescaped '<' not allowed in attributes values");
                return false;
            }
            if (peek(t) == '&') {
                readReference(t);
                // readReference has moved past the reference or failed; the loop condition sees
                // either before another byte is read.
                continue;
            }
            advance(t);
        }
        if (t.failed)
            return false;
        // The span covers the raw bytes between the quotes; references inside were checked but not
        // replaced.
        value.length = static_cast<std::size_t>(t.data + t.at - value.start);
        advance(t);
        if (version != nullptr && name.length == 15 && std::memcmp(name.start, "manifestVersion", 15) == 0)
            *version = value;
        if (ns != nullptr) {
            // The root's own prefix decides which declaration counts: for "assembly" it is xmlns,
            // for "a:assembly" it is xmlns:a. Other namespace declarations on the root are passed
            // over.
            bool plain = name.length == 5 && std::memcmp(name.start, "xmlns", 5) == 0;
            bool prefixed = name.length > 6 && std::memcmp(name.start, "xmlns:", 6) == 0;
            if ((prefix->length == 0 && plain) ||
                (prefix->length != 0 && prefixed && name.length - 6 == prefix->length &&
                 std::memcmp(name.start + 6, prefix->start, prefix->length) == 0))
                *ns = value;
        }
    }
}

// The root element and everything inside it.
void readElements(Text& t, bool& rootIsAssembly, Span& version)
{
    // The start tags not yet closed, innermost last. depth counts them, and reaching 0 after the
    // root ends the reading, so for <a><b/></a> it goes 1, 1, 0.
    Span open[manifestMaxDepth];
    int depth = 0;
    bool root = true;
    do {
        // At "<" of a start tag.
        advance(t);
        Span name = readName(t);
        if (name.length == 0) {
            fail(t, root ? "Start tag expected, '<' not found" : "StartTag: invalid element name");
            return;
        }
        // If the root declares no fitting namespace the length stays 0, and the length comparison
        // below fails before memcmp could see the null start.
        Span ns{nullptr, 0, 0};
        Span prefix{name.start, 0, 0};
        Span local = name;
        // Splits at the first colon: "a:assembly" gives the prefix "a" and the local name
        // "assembly". Without a colon the prefix stays empty, which stands for the default
        // namespace.
        for (std::size_t i = 0; i < name.length; ++i) {
            if (name.start[i] == ':') {
                prefix.length = i;
                local = Span{name.start + i + 1, name.length - i - 1, name.line};
                break;
            }
        }
        bool empty = false;
        // Namespace and version are asked for on the root alone; the null pointers keep nested
        // elements from overwriting what the root gave.
        if (!readAttributes(t, name, empty, &prefix, root ? &ns : nullptr, root ? &version : nullptr))
            return;
        if (root) {
            const std::size_t nsLength = std::strlen(assemblyNamespace);
            rootIsAssembly = local.length == 8 && std::memcmp(local.start, "assembly", 8) == 0 &&
                             ns.length == nsLength && std::memcmp(ns.start, assemblyNamespace, nsLength) == 0;
            root = false;
        }
        // An empty element has no end tag to wait for, so it is not stored. An empty root leaves
        // depth at 0, which skips the content loop and ends the outer one.
        if (!empty) {
            if (depth == manifestMaxDepth) {
                fail(t, "Excessive depth in document: %s%u use XML_PARSE_HUGE option", "",
                     static_cast<unsigned>(manifestMaxDepth));
                return;
            }
            open[depth++] = name;
        }
        // Content up to the next start tag, or the end of the root.
        while (depth > 0 && !t.failed) {
            if (atEnd(t)) {
                char text[64];
                nameText(open[depth - 1], text, sizeof text);
                fail(t, "Premature end of data in tag %s line %u", text, open[depth - 1].line);
                return;
            }
            // The longer openings must be tried before the plain "<" further down, which would
            // otherwise take an end tag, comment, CDATA section or instruction for a start tag.
            if (startsWith(t, "</")) {
                advance(t, 2);
                Span closing = readName(t);
                skipBlanks(t);
                char expected[64], found[64];
                nameText(open[depth - 1], expected, sizeof expected);
                nameText(closing, found, sizeof found);
                // Compares the whole names, prefix included and case-sensitive. The copies above
                // are cut at 63 bytes and would make two long names look alike.
                if (!sameName(closing, open[depth - 1])) {
                    fail(t, "Opening and ending tag mismatch: %s line %u and %s", expected,
                         open[depth - 1].line, found);
                    return;
                }
                if (peek(t) != '>') {
                    fail(t, "expected '>'");
                    return;
                }
                advance(t);
                --depth;
            } else if (startsWith(t, "<!--")) {
                readComment(t);
            } else if (startsWith(t, "<![CDATA[")) {
                // The section is still read to its end, so that a later XML fault is found and
                // reported in its place.
                if (t.ignoredFor == ManifestFault::none)
                    t.ignoredFor = ManifestFault::cdata;
                advance(t, 9);
                while (!t.failed && !startsWith(t, "]]>")) {
                    if (atEnd(t)) {
                        fail(t, "CData section not finished");
                        return;
                    }
                    advance(t);
                }
                advance(t, 3);
            } else if (startsWith(t, "<?")) {
                readInstruction(t);
            } else if (peek(t) == '<') {
                // Leaves the cursor on the "<", where the outer loop expects it for the next start
                // tag.
                break;
            } else if (peek(t) == '&') {
                readReference(t);
            } else if (startsWith(t, "]]>")) {
                fail(t, "Sequence ']]>' not allowed in content");
            } else {
                advance(t);
            }
        }
    } while (depth > 0 && !t.failed);
}

}  // namespace

void checkManifestText(const std::uint8_t* data, std::size_t size, ManifestCheck& check)
{
    // Every field that manifestReason may read is set here, so the caller may pass a struct that
    // was not initialised or that was used before.
    check.fault = ManifestFault::none;
    check.complaint[0] = '\0';
    check.versionGiven = false;
    check.version[0] = '\0';
    Text t{data, size, 0, 1, false, &check, ManifestFault::none};
    // Must come first: the readers take for granted that the bytes are whole UTF-8 characters.
    if (!checkCharacters(t))
        return;
    if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF)
        t.at = 3;
    // The blank after "<?xml" tells the declaration from an instruction such as
    // "<?xml-stylesheet". It is looked for only here, right after an optional byte order mark;
    // anywhere later readInstruction refuses it.
    if (startsWith(t, "<?xml") && isBlank(peek(t, 5)))
        readDeclaration(t);
    bool sawRoot = false;
    bool rootIsAssembly = false;
    Span version{nullptr, 0, 0};
    // Covers what stands before and after the root. Comments, instructions and blanks may come on
    // either side, but a second element or loose text after the root is extra content.
    while (!t.failed) {
        skipBlanks(t);
        if (atEnd(t))
            break;
        if (startsWith(t, "<!--")) {
            readComment(t);
        } else if (startsWith(t, "<?")) {
            readInstruction(t);
        } else if (startsWith(t, "<!DOCTYPE")) {
            // Windows' reader of manifests takes no document type; the
            // build's check refuses it too.
            check.fault = ManifestFault::documentType;
            return;
        } else if (sawRoot) {
            fail(t, "Extra content at the end of the document");
        } else if (peek(t) != '<') {
            fail(t, "Start tag expected, '<' not found");
        } else {
            readElements(t, rootIsAssembly, version);
            sawRoot = true;
        }
    }
    // fail has already stored the fault and the complaint in check.
    if (t.failed)
        return;
    if (!sawRoot) {
        fail(t, "Start tag expected, '<' not found");
        return;
    }
    if (!rootIsAssembly) {
        check.fault = ManifestFault::rootNotAssembly;
        return;
    }
    // The side-by-side parser knows one version of the format, and takes
    // no manifest that names none.
    if (version.start == nullptr || !spanIs(version, "1.0", false)) {
        check.fault = ManifestFault::manifestVersion;
        check.versionGiven = version.start != nullptr;
        if (check.versionGiven)
            nameText(version, check.version, sizeof check.version);
        return;
    }
    // Set last, so an instruction or CDATA section is reported only for a manifest that passes
    // every other check; otherwise this is none.
    check.fault = t.ignoredFor;
}

// Tells the faults for which the manifest is ignored as a whole from those that make it invalid.
bool manifestIgnored(ManifestFault fault)
{
    return fault == ManifestFault::instruction || fault == ManifestFault::cdata;
}

// Returns either a constant text or buffer itself, so the buffer must outlive the use of the
// result. It is written only for the two reasons that quote the manifest, and a reason too long
// for capacity is cut.
const char* manifestReason(const ManifestCheck& check, char* buffer, std::size_t capacity)
{
    switch (check.fault) {
    case ManifestFault::none:
        return "";
    case ManifestFault::notXml:
        std::snprintf(buffer, capacity, "not XML (%s)", check.complaint);
        return buffer;
    case ManifestFault::documentType:
        return "it has a document type declaration, which no manifest may hold";
    case ManifestFault::rootNotAssembly:
        return "its root element is no assembly of urn:schemas-microsoft-com:asm.v1";
    case ManifestFault::manifestVersion:
        if (!check.versionGiven)
            return "its root element has no manifestVersion=\"1.0\"";
        std::snprintf(buffer, capacity, "its root element has manifestVersion=\"%s\", not \"1.0\"",
                      check.version);
        return buffer;
    case ManifestFault::instruction:
        return "it holds a processing instruction, for which the side-by-side parser ignores the "
               "whole manifest";
    case ManifestFault::cdata:
        return "it holds a CDATA section, for which the side-by-side parser ignores the whole "
               "manifest";
    }
    // Reached only by a value that is none of the enumerators, since each case above returns.
    return "";
}
