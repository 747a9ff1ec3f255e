#include "failure_report.h"

#include <cstdio>

#include "platform/platform.h"

namespace {

LaunchFailure g_failure;

}  // namespace

int reportFailure(LaunchStatus status, const char* format, const char* value,
                  const char* subjectLabel, const char* subject)
{
    std::printf(format, value);
    std::fflush(stdout);
    // Every value is a field of at most 1023 bytes and every format short,
    // so the line fits; the last byte stays a NUL whatever the C runtime does.
    std::snprintf(g_failure.text, sizeof g_failure.text, format, value);
    g_failure.text[sizeof g_failure.text - 1] = '\0';
    reportToDebugger(g_failure.text);
    g_failure.status = status;
    g_failure.subjectLabel = subjectLabel;
    g_failure.subject = subject;
    g_failure.format = format;
    g_failure.value = value;
    return status;
}

void keepFailure(int status, const char* text)
{
    std::snprintf(g_failure.text, sizeof g_failure.text, "%s", text);
    g_failure.text[sizeof g_failure.text - 1] = '\0';
    g_failure.status = status;
    g_failure.subjectLabel = nullptr;
    g_failure.subject = nullptr;
    g_failure.format = nullptr;
    g_failure.value = nullptr;
}

const LaunchFailure& launchFailure()
{
    return g_failure;
}
