#pragma once

#include <cstddef>

// Writing a whole buffer to a descriptor.
namespace FullWrite {

// Writes every byte, going on after interruptions and short writes; the errno of the failure, or
// 0. A write that takes nothing fails with EIO instead of being tried for ever.
int write(int fd, const char* data, std::size_t size);

} // namespace FullWrite
