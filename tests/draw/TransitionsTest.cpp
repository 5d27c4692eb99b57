/*
 * Feeds successive lists of items to Transitions and checks how present each item is at chosen
 * times. Each update compares the new list with the old one by key: new keys fade in, missing ones
 * fade out in place, and the others take their new value without moving. Time is passed in as a
 * number, so no clock is needed.
 */
#include "draw/Transitions.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

struct Item {
    QString id;
    int version;
};

using Fades = Transitions<QString, Item>;

std::vector<QString> keys(const std::vector<Fades::Entry>& entries)
{
    std::vector<QString> result;
    for (const auto& e : entries)
        result.push_back(e.key);
    return result;
}

const auto byId = [](const Item& item) { return item.id; };

TEST(Transitions, InsertAndRemoveByIdentity)
{
    Fades fades(Timing::easeOut(0.3), Timing::easeOut(0.3));
    fades.update({{"a", 1}, {"b", 1}}, byId, 0);
    EXPECT_EQ(fades.presence("a", 0), 1); // there from the start
    EXPECT_FALSE(fades.isMoving(0));

    fades.update({{"a", 2}, {"c", 1}, {"b", 1}}, byId, 1);
    EXPECT_EQ(fades.presence("c", 1), 0);
    // Half of the 0.3 has passed at 1.15, so the curve is read at 0.5.
    EXPECT_NEAR(fades.presence("c", 1.15), UnitCurve::easeOut().value(0.5), 1e-9);
    EXPECT_EQ(fades.presence("c", 1.3), 1);
    EXPECT_EQ(fades.presence("a", 1), 1);
    EXPECT_EQ(fades.entries(1).front().value.version, 2);
    // The insertion at 1 plus its 0.3 gives the moment when nothing moves any more.
    EXPECT_DOUBLE_EQ(fades.restTime(), 1.3);

    // "a" goes: it stays in its place, with its last value, while it fades out.
    fades.update({{"c", 1}, {"b", 1}}, byId, 2);
    EXPECT_EQ(keys(fades.entries(2.1)), (std::vector<QString>{"a", "c", "b"}));
    EXPECT_TRUE(fades.entries(2.1).front().leaving);
    EXPECT_EQ(fades.entries(2.1).front().value.version, 2);
    EXPECT_LT(fades.presence("a", 2.1), 1);
    EXPECT_EQ(keys(fades.entries(2.3)), (std::vector<QString>{"c", "b"}));
    EXPECT_FALSE(fades.isMoving(2.3));
}

TEST(Transitions, ComingBackWhileLeaving)
{
    Fades fades(Timing::linear(1), Timing::linear(1));
    fades.update({{"a", 1}}, byId, 0);
    fades.update({}, byId, 0);
    EXPECT_NEAR(fades.presence("a", 0.25), 0.75, 1e-9);
    fades.update({{"a", 1}}, byId, 0.25);
    EXPECT_NEAR(fades.presence("a", 0.25), 0.75, 1e-9);
    // The way back starts from the 0.75 reached at 0.25 and takes the full second. Halfway, at
    // 0.75, presence is 0.75 + 0.25 / 2 = 0.875, and it reaches 1 at 1.25.
    EXPECT_NEAR(fades.presence("a", 0.75), 0.875, 1e-9);
    EXPECT_EQ(fades.presence("a", 1.25), 1);
    EXPECT_FALSE(fades.entries(0.5).front().leaving);
    // Renamed items are new identities: the old fades out, the new fades in.
    fades.update({{"b", 1}}, byId, 2);
    EXPECT_EQ(keys(fades.entries(2.5)), (std::vector<QString>{"a", "b"}));
    EXPECT_EQ(fades.presence("b", 2.5), 0.5);
}

} // namespace
