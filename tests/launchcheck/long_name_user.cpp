// Linked into a stand-in VM library, this imports one function of a long
// name (IMPORTED_NAME, from the build) from the long-names library.
extern "C" int IMPORTED_NAME();

extern int standinLongNameMark;
int standinLongNameMark = IMPORTED_NAME();
