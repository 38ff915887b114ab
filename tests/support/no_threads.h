#pragma once
// A process that cannot start a thread (as under ulimit -u or a tight ulimit -v), for as long as
// it lives: every new thread asks for a stack larger than any address space, so creating one
// fails with EAGAIN and std::thread throws std::system_error.
#include <gtest/gtest.h>
#include <pthread.h>

#include <cstddef>

namespace yoink::test {

class NoThreads {
public:
    NoThreads() {
        EXPECT_EQ(pthread_getattr_default_np(&saved_), 0);
        pthread_attr_t huge;
        pthread_attr_init(&huge);
        EXPECT_EQ(pthread_attr_setstacksize(&huge, std::size_t(1) << 50), 0);
        EXPECT_EQ(pthread_setattr_default_np(&huge), 0);
        pthread_attr_destroy(&huge);
    }
    ~NoThreads() {
        pthread_setattr_default_np(&saved_);
        pthread_attr_destroy(&saved_);
    }
    NoThreads(const NoThreads&) = delete;
    NoThreads& operator=(const NoThreads&) = delete;

private:
    pthread_attr_t saved_{};
};

}  // namespace yoink::test
