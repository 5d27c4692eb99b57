/*
 * Compares each named colour of the welcome window with its dark and its light value, then checks
 * the accent, which has a single value. The table holds the accessor functions themselves rather
 * than their results, so a row can call its accessor twice and see whether the same object comes
 * back.
 */
#include "onboarding/WelcomeColors.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using WelcomeColors::Scheme;

struct Expected {
    const char* name;
    // The return type must stay a reference: with a value here, the address comparison in the test
    // could not tell a shared object from a copy.
    std::function<const WelcomeColors::Adaptive&()> color;
    QColor dark;
    QColor light;
};

QColor rgba(int r, int g, int b, double alpha = 1)
{
    QColor color(r, g, b);
    // QColor keeps alpha in 16 bits and compares it exactly. Setting 0.07 as a fraction gives a
    // different stored value from the nearest 8-bit alpha, so the expected colours have to be
    // built this way.
    color.setAlphaF(float(alpha));
    return color;
}

TEST(WelcomeColors, EachColourHasItsDarkAndLightValue)
{
    const Expected table[] = {
        {"paper", WelcomeColors::paper, rgba(0x1F, 0x1B, 0x17), rgba(0xF4, 0xF0, 0xE9)},
        {"ink", WelcomeColors::ink, rgba(0xF1, 0xEC, 0xE4), rgba(0x1D, 0x19, 0x15)},
        {"secondary", WelcomeColors::secondary, rgba(0xB3, 0xAA, 0x9F), rgba(0x6A, 0x61, 0x58)},
        {"done", WelcomeColors::done, rgba(0x7F, 0xC4, 0x95), rgba(0x3D, 0x7A, 0x52)},
        {"dot", WelcomeColors::dot, rgba(0x4A, 0x43, 0x3C), rgba(0xD5, 0xCD, 0xC2)},
        {"chip", WelcomeColors::chip, rgba(0x2E, 0x29, 0x24), rgba(0xE9, 0xE3, 0xDA)},
        {"wallTop", WelcomeColors::wallTop, rgba(0x2B, 0x26, 0x22), rgba(0xEF, 0xE9, 0xDF)},
        {"wallBottom", WelcomeColors::wallBottom, rgba(0x1A, 0x17, 0x14), rgba(0xE0, 0xD8, 0xCB)},
        {"edge", WelcomeColors::edge, rgba(255, 255, 255, 0.07), rgba(0, 0, 0, 0.07)},
    };
    for (const Expected& row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.color().in(Scheme::dark), row.dark);
        EXPECT_EQ(row.color().in(Scheme::light), row.light);
        EXPECT_EQ(&row.color(), &row.color()) << "made once and shared";
    }
    // Guards the translucency on its own, so an edge made opaque in both the code and the table
    // would still fail.
    EXPECT_LT(WelcomeColors::edge().in(Scheme::dark).alpha(), 255);
    EXPECT_LT(WelcomeColors::edge().in(Scheme::light).alpha(), 255);
    EXPECT_EQ(WelcomeColors::accent(), rgba(169, 80, 46));
}

} // namespace
