// One number space for every handle the platform gives out. Numbers start at 1
// and are never issued twice, so a stale handle kept in a table stays inert.
#include "platform/internal.h"

#include <vector>

namespace {
std::vector<HandleKind> kinds(1, HandleKind::None);   // index 0 is never a handle
}

int handle_new(HandleKind kind) {
    kinds.push_back(kind);
    return static_cast<int>(kinds.size() - 1);
}

HandleKind handle_kind(int handle) {
    if (handle <= 0 || static_cast<size_t>(handle) >= kinds.size()) return HandleKind::None;
    return kinds[static_cast<size_t>(handle)];
}

void handle_release(int handle) {
    if (handle <= 0 || static_cast<size_t>(handle) >= kinds.size()) return;
    kinds[static_cast<size_t>(handle)] = HandleKind::None;
}
