// The files replaced in a folder, as the kernel reports them: every whole-file replace ends with its temporary
// file renamed onto the file's name, so each rename into the folder is one file written to the disk.
#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace Mivo {

class FolderReplaces {
public:
    explicit FolderReplaces(const std::string& folder)
        : mFd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          mWatch(mFd >= 0 ? inotify_add_watch(mFd, folder.c_str(), IN_MOVED_TO) : -1)
    {
    }
    ~FolderReplaces()
    {
        if (mFd >= 0)
            close(mFd);
    }
    FolderReplaces(const FolderReplaces&) = delete;
    FolderReplaces& operator=(const FolderReplaces&) = delete;

    bool IsWatching() const { return mWatch >= 0; }

    // The names of the files replaced since the last call, in the order they were replaced.
    std::vector<std::string> Take()
    {
        std::vector<std::string> names;
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t n = read(mFd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0)
                    names.emplace_back(event->name);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return names;
    }

private:
    int mFd;
    int mWatch;
};

} // namespace Mivo
