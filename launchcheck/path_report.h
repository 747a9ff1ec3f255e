// A path in the report in letters, as the version block's texts are: the
// check's bytes converted to the report's text, control characters still
// \xNN; bytes that do not convert are shown escaped, as any other value.
#pragma once

// "  label: path".
void reportPath(const char* label, const char* path);

// "  label: text" for a path already in the report's text (UTF-8).
void reportUtf8Path(const char* label, const char* text);
