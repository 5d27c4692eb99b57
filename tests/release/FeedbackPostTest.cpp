/*
 * Checks the JSON form of a feedback post in both directions. Encoding must leave an absent
 * optional field out, and decoding must turn the result back into an equal post. Decoding is then
 * tried on input that lacks a required text or has the wrong shape, which must give no post at
 * all.
 */
#include "release/FeedbackPost.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

TEST(FeedbackPostTest, OptionalFieldsAreLeftOutNeverNull)
{
    struct Case {
        FeedbackPost post;
        QStringList keys;
    };
    // The expected names are in alphabetical order because QJsonObject lists its keys sorted.
    const Case cases[] = {
        {{QStringLiteral("Hi"), std::nullopt, std::nullopt, QStringLiteral("menu")},
         {QStringLiteral("message"), QStringLiteral("source")}},
        {{QStringLiteral("Hi"), QStringLiteral("a@b.org"), std::nullopt, QStringLiteral("ask")},
         {QStringLiteral("email"), QStringLiteral("message"), QStringLiteral("source")}},
        {{QStringLiteral("Hi"), QStringLiteral("a@b.org"), QStringLiteral("Tavelin 1 (2) · Debian 12 · x86_64"),
          QStringLiteral("settings")},
         {QStringLiteral("details"), QStringLiteral("email"), QStringLiteral("message"), QStringLiteral("source")}},
    };
    for (const Case& c : cases) {
        const QByteArray json = c.post.toJson();
        // Compact: one line, no indentation.
        EXPECT_FALSE(json.contains('\n'));
        const QJsonObject object = QJsonDocument::fromJson(json).object();
        EXPECT_EQ(object.keys(), c.keys);
        // A null would still show up among the keys, so the type of each value is checked as well.
        for (const QString& key : c.keys)
            EXPECT_TRUE(object.value(key).isString()) << key.toStdString();
        EXPECT_EQ(object.value(QStringLiteral("message")).toString(), c.post.message);
        EXPECT_EQ(object.value(QStringLiteral("source")).toString(), c.post.source);
        EXPECT_EQ(FeedbackPost::fromJson(json), c.post);
    }
}

TEST(FeedbackPostTest, DecodingNeedsMessageAndSourceAsTexts)
{
    EXPECT_EQ(FeedbackPost::fromJson(R"({"message":"m","source":"menu","details":"d"})"),
              (FeedbackPost{QStringLiteral("m"), std::nullopt, QStringLiteral("d"), QStringLiteral("menu")}));
    // An email may be missing, as in the post above, but a null one makes the whole post invalid.
    // So do a number as the message, an array in place of the object, and text that is not JSON.
    for (const QByteArray& json : {QByteArray(R"({"source":"menu"})"), QByteArray(R"({"message":"m"})"),
                                  QByteArray(R"({"message":1,"source":"menu"})"),
                                  QByteArray(R"({"message":"m","source":"menu","email":null})"),
                                  QByteArray(R"(["message","source"])"), QByteArray("not json")})
        EXPECT_FALSE(FeedbackPost::fromJson(json).has_value()) << json.toStdString();
}

} // namespace
