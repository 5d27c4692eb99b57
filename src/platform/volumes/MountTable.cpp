/*
 * Turns the kernel's mount list into Mount records and searches them. read() loads the whole text
 * and gives it to parse(), which splits each line into words and unescapes the paths. find() then
 * works on the list the caller holds, so one reading can serve several searches.
 */
#include "platform/volumes/MountTable.h"

#include <fstream>
#include <sstream>

namespace {

// mountinfo writes space, tab, line feed and backslash as three octal digits after a backslash.
std::string unescape(const std::string& field)
{
    std::string text;
    text.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        // Three characters must follow the backslash: in "\040" they are octal for 32, a space,
        // and i skips them. A backslash without three octal digits is copied as it stands.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string digits = field.substr(i + 1, 3);
            if (digits.size() == 3 && digits.find_first_not_of("01234567") == std::string::npos) {
                text.push_back(char(std::stoi(digits, nullptr, 8)));
                i += 3;
                continue;
            }
        }
        text.push_back(field[i]);
    }
    return text;
}

std::vector<std::string> words(const std::string& line)
{
    std::vector<std::string> result;
    std::istringstream stream(line);
    std::string word;
    while (stream >> word)
        result.push_back(word);
    return result;
}

} // namespace

bool MountTable::Mount::hasSuperOption(const std::string& option) const
{
    // Whole items are compared, so "ro" does not match "errors=remount-ro".
    std::istringstream stream(superOptions + ',' + mountOptions);
    std::string item;
    while (std::getline(stream, item, ',')) {
        if (item == option)
            return true;
    }
    return false;
}

std::vector<MountTable::Mount> MountTable::read()
{
    std::ifstream file("/proc/self/mountinfo");
    if (!file)
        return {};
    std::ostringstream text;
    text << file.rdbuf();
    return parse(text.str());
}

std::vector<MountTable::Mount> MountTable::parse(const std::string& text)
{
    // id parent major:minor root mount-point options [optional fields...] - type source super-options
    std::vector<Mount> mounts;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) {
        const std::vector<std::string> fields = words(line);
        // Optional fields start at index 6 and vary in number, so the "-" is searched for. In "36
        // 35 98:0 / /mnt rw shared:1 - ext4 /dev/sda1 rw" it is at 7, the type at 8 and the source
        // at 9. Without a "-" the index reaches the end and the line is skipped.
        std::size_t separator = 6;
        while (separator < fields.size() && fields[separator] != "-")
            ++separator;
        if (separator + 2 >= fields.size())
            continue;
        Mount mount;
        // Unescaped only after the split, or a space in a path would break it into two fields.
        mount.mountPoint = unescape(fields[4]);
        mount.mountOptions = fields[5];
        mount.type = fields[separator + 1];
        mount.source = unescape(fields[separator + 2]);
        mount.superOptions = separator + 3 < fields.size() ? fields[separator + 3] : std::string();
        mounts.push_back(std::move(mount));
    }
    return mounts;
}

// The pointer leads into the given vector, so it must not outlive that vector or any change to it.
const MountTable::Mount* MountTable::find(const std::vector<Mount>& mounts, const std::string& mountPoint)
{
    for (auto it = mounts.rbegin(); it != mounts.rend(); ++it) {
        if (it->mountPoint == mountPoint)
            return &*it;
    }
    return nullptr;
}
