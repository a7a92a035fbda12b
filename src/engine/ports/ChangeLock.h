#pragma once
// The lock every program on this machine holds while it changes a macro file (Keyvane, kvn,
// a script running kvn), so that two changes never interleave. It is an advisory lock on
// a file beside the macro file, never on the macro file itself: on a network share a lock
// on the file would keep its readers out.

#include <string>

namespace kv {

class ChangeLock {
public:
    virtual ~ChangeLock() = default;

    // Holds the lock of the macro file at `path` (Windows-1252), waiting a few seconds for
    // another program to finish its change. False with the reason when it cannot.
    virtual bool Lock(const std::string& path, std::string* error) = 0;
    virtual void Unlock() = 0;
};

// Held for one scope; nested scopes of one owner share the outermost hold.
class ChangeScope {
public:
    ChangeScope(ChangeLock* lock, int& depth, const std::string& path)
        : lock_(lock), depth_(depth) {
        if (!lock_)
            return;
        held_ = depth_ > 0 || lock_->Lock(path, &error_);
        if (held_)
            ++depth_;
    }
    ~ChangeScope() {
        if (lock_ && held_ && --depth_ == 0)
            lock_->Unlock();
    }
    ChangeScope(const ChangeScope&) = delete;
    ChangeScope& operator=(const ChangeScope&) = delete;

    // True when there is no lock to take, or it is held.
    bool Held() const { return !lock_ || held_; }
    const std::string& Error() const { return error_; }

private:
    ChangeLock* lock_;
    int& depth_;
    bool held_ = false;
    std::string error_;
};

} // namespace kv
