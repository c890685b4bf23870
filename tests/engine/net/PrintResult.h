#pragma once
// Shows WebRequest results by name in test failure messages.
#include <ostream>

#include "engine/net/WebRequest.h"

namespace engine {

inline void PrintTo(WebRequest::Result result, std::ostream* out) {
    *out << WebRequest::ResultName(result);
}

}  // namespace engine
