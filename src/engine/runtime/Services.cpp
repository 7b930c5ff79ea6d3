#include "engine/runtime/Services.h"

namespace engine {

// Newest first: an object made while another was being set up may be used by it to the end.
Services::~Services() {
    while (!entries_.empty()) {
        entries_.pop_back();
    }
}

} // namespace engine
