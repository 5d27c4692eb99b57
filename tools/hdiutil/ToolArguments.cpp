/*
 * Turns a raw argument list into a verb, flags, values and paths, and refuses whatever the verb's
 * table entry does not allow. Parsing looks up the verb first, sorts the remaining arguments by
 * two sets shared by the verbs, and only then compares the result with the entry. Rejections go
 * through one throwing helper with the refused status, so a caller that gets a result back holds a
 * checked command line.
 */
#include "ToolArguments.h"

#include "ToolFailure.h"

namespace {

// These two sets decide whether an option consumes the next argument, whatever the verb. In
// "detach -mountpoint /a /b", /a becomes the value and check() then rejects the option. An option
// added to a rule must be listed here too, or parse() refuses it as unknown.
const std::set<std::string> knownFlags = {"-quiet", "-stdinpass", "-nobrowse", "-noautoopen", "-noverify", "-force", "-plist"};
const std::set<std::string> knownValues = {"-type", "-fs", "-size", "-encryption", "-volname", "-owners", "-mountpoint"};

struct Rule {
    std::set<std::string> flags;
    std::set<std::string> values;
    // May name flags or valued options; check() looks in both.
    std::set<std::string> required;
    std::size_t paths;
};

const std::map<std::string, Rule> rules = {
    {"create", {{"-quiet", "-stdinpass"}, {"-type", "-fs", "-size", "-encryption", "-volname"}, {"-stdinpass", "-encryption"}, 1}},
    {"attach", {{"-stdinpass", "-nobrowse", "-noautoopen", "-noverify"}, {"-owners", "-mountpoint"}, {"-stdinpass", "-mountpoint"}, 1}},
    {"detach", {{"-quiet", "-force"}, {}, {}, 1}},
    {"info", {{"-plist"}, {}, {"-plist"}, 0}},
};

[[noreturn]] void usage(const std::string& why)
{
    throw ToolFailure("usage: " + why, ToolFailure::refused);
}

void check(const ToolArguments& parsed, const Rule& rule)
{
    for (const std::string& flag : parsed.flags) {
        if (!rule.flags.count(flag))
            usage(parsed.verb + " does not take " + flag);
    }
    for (const auto& [option, value] : parsed.values) {
        if (!rule.values.count(option))
            usage(parsed.verb + " does not take " + option);
    }
    for (const std::string& option : rule.required) {
        if (!parsed.flags.count(option) && !parsed.values.count(option))
            usage(parsed.verb + " needs " + option);
    }
    if (parsed.paths.size() != rule.paths)
        usage(parsed.verb + " takes " + std::to_string(rule.paths) + " path(s)");
    if (parsed.verb == "create" && parsed.value("-encryption") != "AES-256")
        usage("create makes encrypted images only (-encryption AES-256)");
    // Unlike -encryption, -owners is optional, so its presence is tested first: value() returns an
    // empty string for an absent option.
    if (parsed.verb == "attach" && parsed.values.count("-owners") && parsed.value("-owners") != "on")
        usage("attach honours ownership only (-owners on)");
}

} // namespace

std::string ToolArguments::value(const std::string& option) const
{
    const auto it = values.find(option);
    return it == values.end() ? std::string() : it->second;
}

ToolArguments ToolArguments::parse(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        usage("create | attach | detach | info -plist");
    ToolArguments parsed;
    parsed.verb = arguments.front();
    const auto rule = rules.find(parsed.verb);
    if (rule == rules.end())
        usage("unknown verb " + parsed.verb);
    bool onlyPaths = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // The empty test precedes front(), which is undefined on an empty string; an empty
        // argument counts as a path.
        if (onlyPaths || argument.empty() || argument.front() != '-') {
            parsed.paths.push_back(argument);
        } else if (argument == "--") {
            onlyPaths = true;
        } else if (knownFlags.count(argument)) {
            parsed.flags.insert(argument);
        } else if (knownValues.count(argument)) {
            if (i + 1 >= arguments.size())
                usage(argument + " needs a value");
            // Takes the next argument even if it starts with a dash; a repeated option keeps its
            // last value.
            parsed.values[argument] = arguments[++i];
        } else {
            usage("unknown option " + argument);
        }
    }
    check(parsed, rule->second);
    return parsed;
}
