// POSIX files: stdio for the reading, open/rename for the replacing.
#include "stamp_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FileRead readWholeFile(const char* path, std::uint8_t* buffer, std::size_t capacity,
                       std::size_t& size)
{
    size = 0;
    struct stat info;
    if (stat(path, &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? FileRead::missing : FileRead::unreadable;
    if (S_ISDIR(info.st_mode))
        return FileRead::folder;
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return FileRead::unreadable;
    size = std::fread(buffer, 1, capacity, file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return FileRead::unreadable;
    if (size == capacity)
        return FileRead::tooLarge;
    return size == 0 ? FileRead::empty : FileRead::ok;
}

bool sameFile(const char* a, const char* b)
{
    struct stat x, y;
    return stat(a, &x) == 0 && stat(b, &y) == 0 && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

bool replaceFile(const char* path, const std::uint8_t* data, std::size_t size, char* why,
                 std::size_t whyCapacity)
{
    constexpr std::size_t capacity = 4096;
    char temporary[capacity];
    const int length = std::snprintf(temporary, capacity, "%s.launchstamp-%ld", path,
                                     static_cast<long>(getpid()));
    if (length < 0 || static_cast<std::size_t>(length) >= capacity) {
        std::snprintf(why, whyCapacity, "its path is too long");
        return false;
    }
    const int fd = open(temporary, O_WRONLY | O_CREAT | O_EXCL, 0755);
    if (fd < 0) {
        std::snprintf(why, whyCapacity, "%s", std::strerror(errno));
        return false;
    }
    std::size_t written = 0;
    while (written < size) {
        const ssize_t step = write(fd, data + written, size - written);
        if (step <= 0)
            break;
        written += static_cast<std::size_t>(step);
    }
    const int writeError = written == size ? 0 : errno;
    if (close(fd) != 0 || writeError != 0 || rename(temporary, path) != 0) {
        std::snprintf(why, whyCapacity, "%s", std::strerror(writeError != 0 ? writeError : errno));
        unlink(temporary);
        return false;
    }
    return true;
}

const char* pathBaseName(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}
