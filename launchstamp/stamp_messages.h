// Every text the stamping tool prints, in one place. The refusals of its
// inputs are the build's own lines (cmake/check_*.cmake), each naming the
// option where the build names its make variable.
#pragma once

namespace stampmsg {
constexpr char usage[] =
    "usage: launchstamp INPUT OUTPUT [--icon FILE] [--product-name TEXT]\n"
    "                   [--product-version N.N.N.N] [--company-name TEXT]\n"
    "                   [--file-description TEXT] [--copyright TEXT] [--manifest FILE]\n"
    "                   [--stack-size SIZE] [--failure-dialog on|off]\n"
    "       launchstamp --help | --version\n"
    "Writes OUTPUT, a copy of the launcher or bridge DLL INPUT with the icon (every\n"
    "image of an .ico file), the version block and the manifest given (a manifest\n"
    "for a launcher only), as make dist builds them with ICON=, PRODUCT_NAME=,\n"
    "PRODUCT_VERSION=, COMPANY_NAME=, FILE_DESCRIPTION=, COPYRIGHT= and MANIFEST=.\n"
    "--stack-size (STACK_SIZE=) is a launcher's stack reserve, the stack main runs\n"
    "on: digits, then k or m, 64k to 1024m. --failure-dialog (FAILURE_DIALOG=1|0)\n"
    "says whether the windowed launcher shows a failed start in a message box when\n"
    "its output goes nowhere; it does unless stamped off.\n"
    "Any of the five texts gives the file a version block (the file description is\n"
    "the product name when not given, the version 0.0.0.0). INPUT is never changed.\n"
    "Stamp first, then sign: a signed INPUT is refused.\n"
    "Exit status 0 when OUTPUT is written, 1 when an input is refused, 2 for a\n"
    "command line it cannot take.\n";
constexpr char version[] = "launchstamp %s\n";
constexpr char unknownOption[] = "launchstamp: %s: no such option (launchstamp --help lists them)\n";
constexpr char needsValue[] = "launchstamp: %s needs a value\n";
constexpr char givenTwice[] = "launchstamp: %s is given twice\n";
constexpr char needsFiles[] = "launchstamp: INPUT and OUTPUT are needed (launchstamp --help)\n";
constexpr char extraFile[] = "launchstamp: %s: only one INPUT and one OUTPUT\n";
constexpr char nothingToStamp[] =
    "launchstamp: nothing to stamp: give --icon, a version block's text, --manifest, "
    "--stack-size or --failure-dialog\n";
constexpr char tooLong[] = "launchstamp: an argument is longer than %u bytes\n";

constexpr char icon[] = "Icon file %s is not a usable icon: %s\n";
constexpr char badVersion[] =
    "--product-version is not one to four numbers from 0 to 65535 separated by dots\n";
constexpr char textTooLong[] = "%s is not usable text: %lu bytes, at most %lu\n";
constexpr char textNotUtf8[] = "%s is not usable text: byte %lu is not UTF-8\n";
constexpr char textControl[] = "%s is not usable text: byte %lu is a control character\n";
// The rest of the line is the build's own (stackSizeFaultText).
constexpr char badStackSize[] = "--stack-size %s\n";
constexpr char badFailureDialog[] = "--failure-dialog is neither on nor off\n";
constexpr char manifest[] = "--manifest file %s is not a usable manifest: %s\n";
constexpr char program[] = "Program file %s cannot be stamped: %s\n";
constexpr char output[] = "Output file %s is not written: %s\n";
}  // namespace stampmsg

// The reasons after "... is not a usable icon: ", "... cannot be stamped: "
// (a manifest's are manifest_check.cpp's, which the build prints too).
namespace stampwhy {
constexpr char folder[] = "it is a folder";
constexpr char missing[] = "no such file";
constexpr char empty[] = "the file is empty";
constexpr char unreadable[] = "it cannot be read";
constexpr char tooLarge[] = "%lu bytes or more, at most %lu";
constexpr char iconShort[] = "%llu bytes, too short for an icon file's header";
constexpr char iconNot[] = "not an icon file (its first bytes are no icon header)";
constexpr char iconNoImage[] = "the icon holds no image";
constexpr char iconTooMany[] = "it holds %u images, at most %u";
constexpr char iconDirectoryCut[] =
    "truncated: its directory of %u images needs %llu bytes, the file has %llu";
constexpr char iconImageSmall[] = "image %u of %u holds %llu bytes, too few for an image";
constexpr char iconImageInDirectory[] = "image %u of %u starts inside the icon's directory";
constexpr char iconImageCut[] = "truncated: image %u of %u runs to byte %llu, the file has %llu";
constexpr char iconImageKind[] = "image %u of %u is neither a bitmap nor a PNG";
constexpr char notPe[] = "it is no Windows program or DLL (no PE header)";
constexpr char cut[] = "its headers run past the end of the file";
constexpr char loaderRefuses[] = "Windows would not load it: %s";
constexpr char badHeaders[] = "its headers are not those of a program the tool can stamp";
constexpr char signedImage[] =
    "it is signed, and stamping would break the signature: stamp first, then sign";
constexpr char resourcesUnreadable[] = "its resource directory cannot be read";
constexpr char tooManyResources[] = "it would hold more than %d resources";
constexpr char trailingData[] = "data follows its last section, which stamping would cut off";
constexpr char noRoom[] = "its headers have no room for another section";
constexpr char stampedTooLarge[] = "the stamped file would be larger than %lu bytes";
constexpr char dllManifest[] = "it is a DLL, and only the launchers take a manifest";
constexpr char dllStackSize[] = "it is a DLL, and only the launchers take a stack size";
constexpr char stackPast32Bits[] =
    "it is a 32-bit launcher, whose first thread can reserve at most 1016m of stack";
constexpr char dllDialog[] =
    "it is a DLL, and only the windowed launcher takes --failure-dialog";
constexpr char consoleDialog[] =
    "it is a console program, which never shows the failure box: only the windowed launcher takes --failure-dialog";
constexpr char outputIsInput[] = "it is the input file, which is never changed";
constexpr char outputName[] = "its name is not UTF-8 of at most %u bytes";
constexpr char outputFailed[] = "it cannot be written (%s)";
}  // namespace stampwhy
