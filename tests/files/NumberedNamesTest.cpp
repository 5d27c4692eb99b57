/*
 * Replays folder histories through NumberedNames and compares the numbers it then holds for one
 * plain name with those expected. Each row gets a fresh object, which is told the listed names
 * first and the makes and removals after them, in their written order, so a row stands for one
 * whole history and nothing carries over to the next.
 */
#include "files/NumberedNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

std::vector<quint32> numbersOf(const NumberedNames& names, const QByteArray& name)
{
    // Null is read as an empty list, so a row expecting {} asks only that no number is left.
    const std::vector<quint32>* held = names.numbersOf(name);
    std::vector<quint32> sorted = held ? *held : std::vector<quint32>{};
    // Sorted because the rows write their numbers in rising order, while the order held may depend
    // on the history.
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// Names made and removed after the listing keep the numbers true, also where a change repeats
// what the listing already gave (made while the folder was read) or removes what it never had.
TEST(NumberedNamesTest, ChangesAfterTheListingKeepTheNumbersTrue)
{
    const struct {
        const char* what;
        std::vector<QByteArray> listed;
        std::vector<std::pair<QByteArray, bool>> changes; // made, else removed
        QByteArray name;
        // A number must fit quint32: 4294967295 is held, and 4294967296 gives none instead of
        // wrapping to 0. "x 2. 2" is number 2 of "x. 2" and equally number 2 of "x 2.", so
        // removing it has to reach the first reading too, which leaves 3 alone.
        std::vector<quint32> numbers;
    } cases[] = {
        {"listed", {"report.pdf", "report 3.pdf", "report 2.pdf", "report 2.txt"}, {}, "report.pdf", {2, 3}},
        {"made and removed", {"report 2.pdf", "report 3.pdf"}, {{"report 4.pdf", true}, {"report 2.pdf", false}}, "report.pdf", {3, 4}},
        {"made again while read", {"report 2.pdf"}, {{"report 2.pdf", true}, {"report 2.pdf", false}}, "report.pdf", {}},
        {"removed twice, made again", {"report 2.pdf"}, {{"report 2.pdf", false}, {"report 2.pdf", false}, {"report 2.pdf", true}}, "report.pdf", {2}},
        {"removed, never listed", {}, {{"report 9.pdf", false}}, "report.pdf", {}},
        {"two names numbered by one", {"x 2. 2"}, {{"x 2. 2", false}, {"x 3. 2", true}}, "x. 2", {3}},
        {"beyond 32 bits", {}, {{"report 4294967296.pdf", true}, {"report 4294967295.pdf", true}}, "report.pdf", {4294967295u}},
        {"no extension", {"README 2", "README 3.txt"}, {{"README 4", true}}, "README", {2, 4}},
    };
    for (const auto& c : cases) {
        NumberedNames names;
        for (const QByteArray& name : c.listed)
            names.listed(name);
        for (const auto& [name, made] : c.changes) {
            if (made)
                names.made(name);
            else
                names.removed(name);
        }
        EXPECT_EQ(numbersOf(names, c.name), c.numbers) << c.what;
    }
}

} // namespace
