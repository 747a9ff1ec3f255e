// The launcher's Authenticode signature: whether it carries one, whose it
// is, and whether the file changed after it was signed. A report only: the
// launch does not depend on it.
#pragma once

// Reports the signature of the Windows program at programPath.
void reportLauncherSignature(const char* programPath);
