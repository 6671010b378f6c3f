#pragma once
// A descriptor of an open file or folder, closed when it goes out of scope: the template
// writes and the archive extraction walk below a folder by descriptors, never by names.

#include <unistd.h>

#include <utility>

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : FFd(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : FFd(std::exchange(other.FFd, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        std::swap(FFd, other.FFd);
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    int get() const { return FFd; }
    // Closes now, so a late write error (a full disk on a network file system) is seen.
    int close() { return ::close(std::exchange(FFd, -1)); }

private:
    int FFd;
};
