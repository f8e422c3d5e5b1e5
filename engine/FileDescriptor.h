// The one owner of an open descriptor: closed when the owner goes, on every
// way out of a function, unless it was given up first.
#ifndef QUILLMERE_FILEDESCRIPTOR_H
#define QUILLMERE_FILEDESCRIPTOR_H

class FileDescriptor {
public:
    FileDescriptor();
    // Takes `fd` over; a negative one is none.
    explicit FileDescriptor(int fd);
    ~FileDescriptor();
    FileDescriptor(FileDescriptor &&other);
    FileDescriptor &operator=(FileDescriptor &&other);
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    int get() const;
    bool isOpen() const;
    // The descriptor, no longer owned: the caller (or a stream) closes it.
    int release();
    // Closes the one held, if any, and takes `fd` over.
    void reset(int fd = -1);
    // Closes now, for a caller that must know whether the close failed;
    // 0 with none held.
    int close();

private:
    int fd;
};

#endif
