/*
 * Settles which folder holds the copies' lock file and sockets, and refuses it unless the
 * effective user owns it and group and others have no permission bits. PrepareRuntimeFolder makes
 * the folder if need be, opens it and hands the status of the open descriptor to UserOnlyProblem,
 * whose empty answer means accepted.
 */
#include "host/core/UserOnly.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Unset and empty both give "", so RuntimeFolder passes on to its next choice in either case.
std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string Mode(mode_t mode) {
    char text[8];
    // The mask drops the file type bits: 040755 prints as 0755.
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

}  // namespace

std::string UserOnlyProblem(const struct stat& status) {
    if (status.st_uid != geteuid()) {
        return "it belongs to another user (uid " + std::to_string(status.st_uid) + ")";
    }
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        return "it is open to other users (mode " + Mode(status.st_mode) + ")";
    }
    return {};
}

std::string RuntimeFolder() {
    const std::string runtime = Variable("XDG_RUNTIME_DIR");
    if (!runtime.empty()) return runtime;
    const std::string temporary = Variable("TMPDIR");
    return (temporary.empty() ? "/tmp" : temporary) + "/VellomarinGUI-" + std::to_string(geteuid());
}

bool PrepareRuntimeFolder(std::string& error) {
    const std::string folder = RuntimeFolder();
    // A folder that exists already is no error here; its owner and mode are checked below.
    if (mkdir(folder.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
        error = "cannot make the folder " + folder + ": " + std::strerror(errno);
        return false;
    }
    // Opened, not looked up by name twice: what is checked is what the lock and the sockets go into.
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open the folder " + folder + ": " + std::strerror(errno);
        return false;
    }
    struct stat status {};
    const bool known = fstat(fd, &status) == 0;
    // Kept before close(), which may change errno.
    const int why = errno;
    close(fd);
    if (!known) {
        error = "cannot check the folder " + folder + ": " + std::strerror(why);
        return false;
    }
    const std::string problem = UserOnlyProblem(status);
    if (!problem.empty()) {
        error = "the folder " + folder + " is refused for the lock and the sockets of the copies: " + problem;
        return false;
    }
    return true;
}
