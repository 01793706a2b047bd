/*
 * Binds a listening Unix stream socket at a file named bus in its own scratch folder and offers it
 * as a D-Bus address. Nothing ever accepts, so clients connect but get no reply.
 */
#include "SilentBus.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <system_error>
#include <unistd.h>

SilentBus::SilentBus() {
    const std::string path = (folder_.root() / "bus").string();
    address_ = "unix:path=" + path;
    sockaddr_un name{};
    name.sun_family = AF_UNIX;
    // sun_path must also hold the terminating null, which the memcpy below copies, hence the >=
    // check.
    if (path.size() >= sizeof name.sun_path) {
        throw std::system_error(ENAMETOOLONG, std::generic_category(), path);
    }
    std::memcpy(name.sun_path, path.c_str(), path.size() + 1);
    socket_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Nobody accepts: a long queue takes every connection a test makes.
    if (socket_ < 0 || bind(socket_, reinterpret_cast<const sockaddr*>(&name), sizeof name) < 0 ||
        listen(socket_, SOMAXCONN) < 0) {
        // errno is saved first because close could overwrite it.
        const int error = errno;
        if (socket_ >= 0) close(socket_);
        throw std::system_error(error, std::generic_category(), "silent bus at " + path);
    }
}

SilentBus::~SilentBus() {
    close(socket_);
}
