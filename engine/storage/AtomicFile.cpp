/*
 * Replaces or removes one file and then makes that change last. Both public functions do their
 * work with plain system calls, then run the same two closing steps: syncFolder flushes the folder
 * entry, and persist, which does nothing outside a web build, passes the change on to the page.
 * Neither closing step reports a failure, so the result tells only how the write, rename or unlink
 * went.
 */
#include "engine/storage/AtomicFile.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string errnoText(int e) {
    return std::generic_category().message(e);
}

void syncFolder(const fs::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd); // some file systems refuse directory syncs; the rename is done either way
    ::close(fd);
}

void persist() {
#ifdef __EMSCRIPTEN__
    // clang-format off
    EM_ASM({ if (typeof Module.persistFiles === "function") Module.persistFiles(); });
    // clang-format on
#endif
}

} // namespace

bool writeFileAtomically(const fs::path& file, std::string_view text, std::string& error) {
    const fs::path tmp = fs::path(file).concat(".tmp");
    // Made afresh, never opened through a link someone left at its name.
    ::unlink(tmp.c_str());
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = fmt::format("cannot write {}: {}", file.string(), errnoText(errno));
        return false;
    }
    int err = 0;
    size_t done = 0;
    // A write may take fewer bytes than asked, so the loop goes on from `done`; a call interrupted
    // by a signal (EINTR) is simply repeated. Empty text skips the loop and leaves an empty file.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    // The descriptor is closed even after a failure, and the first error is the one kept for the
    // message.
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && ::rename(tmp.c_str(), file.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlink(tmp.c_str());
        error = fmt::format("cannot write {}: {}", file.string(), errnoText(err));
        return false;
    }
    syncFolder(file.parent_path());
    persist();
    return true;
}

bool removeFileDurably(const fs::path& file, std::string& error) {
    if (::unlink(file.c_str()) != 0 && errno != ENOENT) {
        error = fmt::format("cannot remove {}: {}", file.string(), errnoText(errno));
        return false;
    }
    syncFolder(file.parent_path());
    persist();
    return true;
}

} // namespace engine
