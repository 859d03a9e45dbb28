#pragma once

#include <sys/types.h>

#include <string>

namespace grumb::e2e {

// The grumb-server program on 127.0.0.1 with a free port and its clock set to a moment that stands
// still (it runs a millionth as fast as real time). Stopped, like a server that went away, by stop()
// or when dropped.
class ClockedServer {
public:
    explicit ClockedServer(const std::string& clock);
    ~ClockedServer();
    ClockedServer(const ClockedServer&) = delete;
    ClockedServer& operator=(const ClockedServer&) = delete;

    const std::string& url() const { return url_; }
    void stop();

private:
    pid_t pid_ = -1;
    int stdout_ = -1;
    std::string url_;
};

} // namespace grumb::e2e
