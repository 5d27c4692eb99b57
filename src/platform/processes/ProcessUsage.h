#pragma once

#include <QByteArray>

#include <cstdint>

// What the own process costs the system: processor time on all its threads and resident memory.
namespace ProcessUsage {

// User plus system processor time so far, in seconds.
double cpuSeconds();

// Resident memory in bytes; 0 when it cannot be read.
std::uint64_t residentBytes();

// The resident bytes in the text of /proc/<pid>/statm (its second field counts pages); 0 for text
// that is not that file's form.
std::uint64_t residentBytesOfStatm(const QByteArray& text, std::uint64_t pageSize);

} // namespace ProcessUsage
