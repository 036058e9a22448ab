// Counting requests and refusing a chosen one: shared by the heap and GDI scripting.
#pragma once

#include <cstdint>

namespace headless {

class RequestPlan {
public:
    // The k-th request from now on is refused; 0 refuses none.
    void failAt(uint64_t k) { refuseAt_ = k == 0 ? 0 : requests_ + k; }

    // Counts one request; true when it is the one to refuse.
    bool nextIsRefused()
    {
        ++requests_;
        if (refuseAt_ != 0 && requests_ == refuseAt_) {
            refuseAt_ = 0;
            return true;
        }
        return false;
    }

    uint64_t requests() const { return requests_; }

private:
    uint64_t requests_ = 0;
    uint64_t refuseAt_ = 0;
};

}  // namespace headless
