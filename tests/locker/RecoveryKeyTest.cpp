#include "locker/RecoveryKey.h"

#include "SampleKey.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

using namespace std::chrono_literals;

namespace {

TEST(RecoveryKey, TheAlphabetLeavesOutLookAlikes)
{
    EXPECT_EQ(RecoveryKey::alphabet.size(), 32);
    EXPECT_EQ(RecoveryKey::alphabet.at(0), u'A');
    EXPECT_EQ(RecoveryKey::alphabet.at(23), u'Z');
    EXPECT_EQ(RecoveryKey::alphabet.at(24), u'2');
    EXPECT_EQ(RecoveryKey::alphabet.at(31), u'9');
    for (QChar c : {u'I', u'O', u'0', u'1'})
        EXPECT_FALSE(RecoveryKey::alphabet.contains(c));
}

TEST(RecoveryKey, GeneratedKeysAreCanonicalAndDiffer)
{
    std::set<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString generated = RecoveryKey::generate();
        ASSERT_EQ(generated.size(), 35);
        for (int position = 0; position < 35; ++position) {
            if ((position + 1) % 6 == 0)
                EXPECT_EQ(generated.at(position), u'-') << position;
            else
                EXPECT_TRUE(RecoveryKey::alphabet.contains(generated.at(position))) << generated.toStdString();
        }
        EXPECT_EQ(RecoveryKey::normalized(generated), generated);
        seen.insert(generated);
    }
    EXPECT_EQ(seen.size(), 200u);
}

TEST(RecoveryKey, Normalized)
{
    const struct {
        QString typed;
        std::optional<QString> expected;
    } cases[] = {
        {sampleKey, sampleKey},
        {sampleKey.toLower(), sampleKey},
        {QStringLiteral("  abcde fghjk\nlmnpq\trstuv wxyz2 34567  "), sampleKey},
        {QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ234567"), sampleKey},
        {QStringLiteral("AB-CDEFG--HJKLMNPQRSTUVWXYZ234567-"), sampleKey},
        {QStringLiteral("ABCDE-FGHJK-LMNPQ-RSTUV-WXYZ2-3456"), std::nullopt},
        {QStringLiteral("ABCDE-FGHJK-LMNPQ-RSTUV-WXYZ2-345678"), std::nullopt},
        {QStringLiteral("OBCDE-FGHJK-LMNPQ-RSTUV-WXYZ2-34567"), std::nullopt},
        {QStringLiteral("0BCDE-FGHJK-LMNPQ-RSTUV-WXYZ2-34567"), std::nullopt},
        {QStringLiteral("IBCDE-FGHJK-LMNPQ-RSTUV-WXYZ2-34567"), std::nullopt},
        {QStringLiteral("1BCDE-FGHJK-LMNPQ-RSTUV-WXYZ2-34567"), std::nullopt},
        {QStringLiteral("ABCDE\u2013FGHJK-LMNPQ-RSTUV-WXYZ2-34567"), std::nullopt},
        {QString(), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RecoveryKey::normalized(c.typed), c.expected) << c.typed.toStdString();
}

TEST(RecoveryKey, GroupsAndTheLastGroup)
{
    EXPECT_EQ(RecoveryKey::groups(QStringLiteral("-ABCDE--FGHJK-")), (QStringList{"ABCDE", "FGHJK"}));
    EXPECT_EQ(RecoveryKey::groups(sampleKey).size(), 6);
    EXPECT_TRUE(RecoveryKey::matchesLastGroup(QStringLiteral("  34567 "), sampleKey));
    EXPECT_TRUE(RecoveryKey::matchesLastGroup(QStringLiteral("3-4 5\n67"), sampleKey));
    EXPECT_FALSE(RecoveryKey::matchesLastGroup(QStringLiteral("ABCDE"), sampleKey));
    EXPECT_FALSE(RecoveryKey::matchesLastGroup(QStringLiteral("4567"), sampleKey));
    EXPECT_FALSE(RecoveryKey::matchesLastGroup(QString(), QString()));
    EXPECT_FALSE(RecoveryKey::matchesLastGroup(QStringLiteral("x"), QStringLiteral("---")));
    EXPECT_TRUE(RecoveryKey::matchesLastGroup(QStringLiteral("lmnpq"), QStringLiteral("ABCDE-LMNPQ")));
}

// The clipboard and, where the platform has one, the primary selection.
QList<QClipboard::Mode> modes()
{
    QList<QClipboard::Mode> list{QClipboard::Clipboard};
    if (QApplication::clipboard()->supportsSelection())
        list.append(QClipboard::Selection);
    return list;
}

TEST(RecoveryKeyClipboard, TheCopyIsMarkedSecretAndClearedAfterTheDelay)
{
    QClipboard* clipboard = QApplication::clipboard();
    RecoveryKey::copy(sampleKey, clipboard, 200ms);
    for (QClipboard::Mode mode : modes()) {
        ASSERT_TRUE(clipboard->mimeData(mode));
        EXPECT_EQ(clipboard->text(mode), sampleKey) << mode;
        EXPECT_EQ(clipboard->mimeData(mode)->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
    }
    for (QClipboard::Mode mode : modes())
        EXPECT_TRUE(QTest::qWaitFor([&] { return clipboard->text(mode).isEmpty(); }, 5000)) << mode;
}

TEST(RecoveryKeyClipboard, SomethingCopiedSinceStays)
{
    QClipboard* clipboard = QApplication::clipboard();
    RecoveryKey::copy(sampleKey, clipboard, 200ms);
    for (QClipboard::Mode mode : modes())
        clipboard->setText(QStringLiteral("copied later"), mode);
    QTest::qWait(500);
    for (QClipboard::Mode mode : modes())
        EXPECT_EQ(clipboard->text(mode), QStringLiteral("copied later")) << mode;
}

} // namespace
