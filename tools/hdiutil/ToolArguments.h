#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

// One command line of the tool: the verb, its options and its paths. Only the command lines the
// application sends are accepted:
//   create -quiet -type SPARSEBUNDLE -fs APFS -size 50g -encryption AES-256 -stdinpass -volname Locker PATH
//   attach -stdinpass -nobrowse -noautoopen -noverify -owners on -mountpoint MOUNTPOINT PATH
//   detach [-quiet] PATH [-force]
//   info -plist
// Anything else is a usage error (ToolFailure with status ToolFailure::refused).
struct ToolArguments {
    std::string verb;
    std::set<std::string> flags;                 // "-quiet", "-force", ...
    std::map<std::string, std::string> values;   // "-mountpoint" -> path, ...
    std::vector<std::string> paths;

    bool has(const std::string& flag) const { return flags.count(flag) != 0; }
    std::string value(const std::string& option) const;

    static ToolArguments parse(const std::vector<std::string>& arguments);
};
