#pragma once

#include <plist/plist.h>

#include <memory>
#include <type_traits>

// A property-list node freed with its children when it goes.
struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<std::remove_pointer_t<plist_t>, PlistFree>;
