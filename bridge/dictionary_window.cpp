#include "dictionary_window.h"

#include <cstdint>
#include <cstring>

namespace {

// The dictionary program's own name for it, without a namespace prefix.
constexpr char kShareName[] = "Sorvik_ShareName";

}  // namespace

HWND windowFromHandleValue(std::uint32_t value)
{
    return reinterpret_cast<HWND>(static_cast<std::intptr_t>(static_cast<std::int32_t>(value)));
}

HWND findDictionaryWindow()
{
    std::uint32_t handleValue = 0;
    HANDLE mapping = OpenFileMappingA(FILE_MAP_READ, FALSE, kShareName);
    if (mapping == nullptr)
        return nullptr;
    const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    if (view != nullptr) {
        std::memcpy(&handleValue, view, sizeof handleValue);
        UnmapViewOfFile(view);
    }
    CloseHandle(mapping);
    return windowFromHandleValue(handleValue);
}
