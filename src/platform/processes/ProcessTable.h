#pragma once

#include <QStringList>

#include <functional>
#include <vector>

#include <sys/types.h>

// The processes of this user, read from /proc.
namespace ProcessTable {

// The identifiers of this user's processes whose argument list (the program first) the test
// accepts; processes that end while they are read are left out.
std::vector<pid_t> matching(const std::function<bool(const QStringList& arguments)>& test);

} // namespace ProcessTable
