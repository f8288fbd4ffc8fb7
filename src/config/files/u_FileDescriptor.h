#pragma once

// An open file descriptor, closed with its owner: moved, never copied, so
// that it is closed once. Closing keeps errno, so that a failure's reason
// survives the descriptors closed on the way out.
class TFileDescriptor {
public:
    TFileDescriptor() = default;
    explicit TFileDescriptor(int fd) : FFd(fd) {}
    ~TFileDescriptor();
    TFileDescriptor(TFileDescriptor &&other) noexcept;
    TFileDescriptor &operator=(TFileDescriptor &&other) noexcept;
    TFileDescriptor(const TFileDescriptor &) = delete;
    TFileDescriptor &operator=(const TFileDescriptor &) = delete;

    // -1 when it holds none.
    int Get() const { return FFd; }
    explicit operator bool() const { return FFd >= 0; }
    // Hands the descriptor over: whoever takes it closes it.
    int Release();

private:
    int FFd = -1;
};
