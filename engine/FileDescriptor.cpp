// The one owner of an open descriptor.
#include "FileDescriptor.h"

#include <cerrno>

#include <unistd.h>

FileDescriptor::FileDescriptor() : fd(-1) {}

FileDescriptor::FileDescriptor(int newFd) : fd(newFd < 0 ? -1 : newFd) {}

FileDescriptor::~FileDescriptor() { reset(); }

FileDescriptor::FileDescriptor(FileDescriptor &&other) : fd(other.release()) {}

FileDescriptor &FileDescriptor::operator=(FileDescriptor &&other) {
    if (this != &other)
        reset(other.release());
    return *this;
}

int FileDescriptor::get() const { return fd; }

bool FileDescriptor::isOpen() const { return fd >= 0; }

int FileDescriptor::release() {
    const int given = fd;
    fd = -1;
    return given;
}

// The errno of the failure that led here is what the caller reports: a
// close on the way out must not replace it.
void FileDescriptor::reset(int newFd) {
    if (fd >= 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    fd = newFd < 0 ? -1 : newFd;
}

int FileDescriptor::close() {
    const int result = fd >= 0 ? ::close(fd) : 0;
    fd = -1;
    return result;
}
