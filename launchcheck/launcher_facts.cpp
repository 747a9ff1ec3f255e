/*
 * Copies the launcher's own path into a bounded buffer and classifies its file by trying it as PE
 * first and as ELF second, which gives one build record for both kinds.
 */
#include "launcher_facts.h"

#include <cstring>

#include "byte_source.h"
#include "elf_image.h"
#include "failure_dialog_setting.h"
#include "pe_imports.h"
#include "pe_resources.h"

bool takeModulePath(const char* programPath, char (&modulePath)[modulePathCapacity])
{
    std::size_t length = strnlen(programPath, sizeof modulePath - 1);
    std::memcpy(modulePath, programPath, length);
    modulePath[length] = '\0';
    // The first byte not copied is the NUL exactly when the whole path fitted.
    return programPath[length] == '\0';
}

void readLauncherBuild(const char* programPath, LauncherBuild& build)
{
    build = {};
    ByteSource source;
    if (!openFileSource(programPath, source))
        return;
    static PeHeaders pe;
    ElfHeaders elf;
    if (readPeHeaders(source, pe) == PeRead::ok) {
        build = {true, true, pe.plus ? 64 : 32, pe.subsystem == peSubsystemGui, pe.stackReserve,
                 pe.subsystem == peSubsystemGui};
        PeResourceData setting;
        unsigned char byte = 1;
        // A windowed launcher keeps the box set above unless the resource can be read and its
        // first byte is 0.
        if (build.windowed &&
            findPeResource(source, pe, failureDialogSettingType, failureDialogSettingId, setting) ==
                PeResourceFind::found &&
            setting.size >= 1 && source.read(source, setting.offset, &byte, 1))
            build.failureBox = byte != 0;
    } else if (readElfHeaders(source, elf) == ElfRead::ok) {
        build = {true, false, elf.is64 ? 64 : 32, false, 0, false};
    }
    closeFileSource(source);
}
