#include "dictionary_window.h"

#include <cstdint>
#include <cstring>

namespace {

// The dictionary program's own name for it, without a namespace prefix.
constexpr char kShareName[] = "Sorvik_ShareName";

constexpr DWORD kReadableProtections = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY |
                                       PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE |
                                       PAGE_EXECUTE_WRITECOPY;

// Whether the view's first four bytes can be read without a fault. The
// publisher chooses the mapping's pages: one made with SEC_RESERVE maps
// whole and faults on the first read of a page it never committed.
bool handleBytesReadable(const void* view)
{
    MEMORY_BASIC_INFORMATION region;
    if (VirtualQuery(view, &region, sizeof region) != sizeof region)
        return false;
    const DWORD protection = region.Protect;
    return region.State == MEM_COMMIT && (protection & kReadableProtections) != 0 &&
           (protection & PAGE_GUARD) == 0 && region.RegionSize >= sizeof(std::uint32_t);
}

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
        if (handleBytesReadable(view))
            std::memcpy(&handleValue, view, sizeof handleValue);
        UnmapViewOfFile(view);
    }
    CloseHandle(mapping);
    return windowFromHandleValue(handleValue);
}
