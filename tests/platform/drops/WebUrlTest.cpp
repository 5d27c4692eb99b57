/*
 * Checks that WebUrl::isWeb accepts http and https addresses in any letter case and refuses
 * everything else.
 */
#include "platform/drops/WebUrl.h"

#include <gtest/gtest.h>

namespace {

TEST(WebUrl, OnlyHttpAndHttpsInAnyCase)
{
    // The httpx case shows that the whole scheme counts, not its beginning; a bare path and an
    // empty text have no scheme.
    const struct {
        const char* url;
        bool web;
    } cases[] = {
        {"http://example.com/a", true},  {"https://example.com", true}, {"HTTPS://EXAMPLE.COM", true},
        {"HtTp://example.com", true},    {"file:///home/me/a.pdf", false}, {"ftp://example.com/a", false},
        {"mailto:me@example.com", false}, {"httpx://example.com", false}, {"/home/me/a.pdf", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WebUrl::isWeb(QUrl(QString::fromUtf8(c.url))), c.web) << c.url;
}

} // namespace
