#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <optional>
#include <vector>

// The names of one folder and their kinds as one listing (readdir) gave them, for a batch that asks
// about thousands of them: the names lie in one buffer and are found by their hash, so reading
// and asking allocate nothing per name.
class FolderListing {
public:
    // Lists the folder open for reading (the descriptor stays the caller's); none when it cannot
    // be read. Names whose kind the listing does not give (DT_UNKNOWN) are left out.
    static std::optional<FolderListing> read(int folderFd, std::size_t expected);

    // The listing's kind of the name (a dirent d_type), or none when the name was not listed.
    std::optional<unsigned char> typeOf(QByteArrayView name) const;

private:
    struct Entry {
        std::size_t hash;
        std::uint32_t offset;
        std::uint32_t length;
        unsigned char type;
    };

    QByteArray names_;
    std::vector<Entry> entries_; // sorted by hash
};
