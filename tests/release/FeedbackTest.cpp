#include "platform/desktop/Workspace.h"
#include "release/Feedback.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

// A desktop whose mail app opens, or does not.
class MailWorkspace final : public Workspace {
public:
    // The result is fixed for the object's life, so a test makes one workspace for each outcome.
    explicit MailWorkspace(bool opens)
        : opens_(opens)
    {
    }
    // Both ways of opening write here, so a test sees the URL whichever one was used.
    QList<QUrl> opened;

    void open(const QUrl& url) override { opened.append(url); }
    bool openChecked(const QUrl& url) override
    {
        // Recorded before the result is given, so a refused URL still counts as one attempt.
        opened.append(url);
        return opens_;
    }
    void reveal(const QString&) override {}

private:
    bool opens_;
};

// Shared by the tests as the complete site; the test without a host builds its own from this
// address.
const Feedback::Site site{QStringLiteral("tavelin.example"), QStringLiteral("hello@tavelin.example")};

TEST(FeedbackTest, TheSystemLineNamesVersionsSystemAndMachine)
{
    struct Case {
        QString version;
        QString build;
        QByteArray osRelease;
        QString architecture;
        QString line;
    };
    // The release file is passed in as bytes, so the expected lines don't depend on the machine.
    // In the Debian case the line takes NAME and VERSION_ID, giving "Debian GNU/Linux 12", and
    // PRETTY_NAME with its "(bookworm)" stays out.
    const Case cases[] = {
        {QStringLiteral("1.2.0"), QStringLiteral("42"),
         "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n",
         QStringLiteral("x86_64"), QStringLiteral("Tavelin 1.2.0 (42) · Debian GNU/Linux 12 · x86_64")},
        {QStringLiteral("1.2.0"), QStringLiteral("42"), "NAME=Fedora\nVERSION_ID=40\n", QStringLiteral("aarch64"),
         QStringLiteral("Tavelin 1.2.0 (42) · Fedora 40 · aarch64")},
        // A rolling distribution has no version; a missing NAME is "Linux".
        {QStringLiteral("1.2.0"), QStringLiteral("42"), "NAME='Arch Linux'\n", QStringLiteral("x86_64"),
         QStringLiteral("Tavelin 1.2.0 (42) · Arch Linux · x86_64")},
        {QString(), QString(), "# nothing\n", QString(), QStringLiteral("Tavelin ? (?) · Linux · ?")},
        {QStringLiteral("2.0"), QStringLiteral("7"), "NAME=\"Say \\\"Hi\\\" OS\"\nVERSION_ID=1.0\n",
         QStringLiteral("riscv64"), QStringLiteral("Tavelin 2.0 (7) · Say \"Hi\" OS 1.0 · riscv64")},
    };
    for (const Case& c : cases) {
        const SystemInfo system = SystemInfo::fromOsRelease(c.osRelease, c.architecture);
        EXPECT_EQ(Feedback::details(c.version, c.build, system), c.line);
    }
    // The running system's line has the same shape.
    const QStringList parts = Feedback::details().split(QStringLiteral(" · "));
    // Stops here on another size, since the next checks index the first and last parts.
    ASSERT_EQ(parts.size(), 3);
    EXPECT_TRUE(parts[0].startsWith(QStringLiteral("Tavelin ")));
    EXPECT_EQ(parts[2], Feedback::chip());
}

TEST(FeedbackTest, SiteAddressesNeedAHost)
{
    EXPECT_EQ(Feedback::endpoint(site), QUrl(QStringLiteral("https://tavelin.example/api/feedback")));
    EXPECT_EQ(Feedback::supportPage(site), QUrl(QStringLiteral("https://tavelin.example/support")));
    // Only the host is empty; the contact address stays, so the refusals below come from the
    // missing host alone.
    const Feedback::Site none{QString(), site.contactAddress};
    EXPECT_FALSE(none.posts());
    EXPECT_TRUE(Feedback::endpoint(none).isEmpty());
    EXPECT_TRUE(Feedback::supportPage(none).isEmpty());
}

TEST(FeedbackTest, TheMailHasTheSubjectAndTheDetailsAfterADash)
{
    // The & and = are there on purpose. Left unencoded, "A & B=OS 3" would end the body at the &
    // and start a third query item, and the count of two below would fail.
    const QString details = QStringLiteral("Tavelin 1 (2) · A & B=OS 3 · x86_64");
    const QUrl url = Feedback::mailURL(site, details);
    EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(url.path(), site.contactAddress);
    const QUrlQuery query(url);
    const auto items = query.queryItems(QUrl::FullyDecoded);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0], (QPair<QString, QString>(QStringLiteral("subject"), QStringLiteral("Tavelin feedback"))));
    EXPECT_EQ(items[1], (QPair<QString, QString>(QStringLiteral("body"), QStringLiteral("\n\n\n—\n") + details)));
    // Read back from its encoded form, as a mail app would.
    const QUrlQuery reread(QUrl::fromEncoded(url.toEncoded()));
    EXPECT_EQ(reread.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), QStringLiteral("\n\n\n—\n") + details);
}

TEST(FeedbackTest, WithoutAMailAppTheAddressIsTheClipboardsOnlyContent)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The clipboard takes ownership of this object, so the test doesn't delete it. It holds two
    // formats so that a leftover of either would show.
    auto* earlier = new QMimeData;
    earlier->setText(QStringLiteral("earlier"));
    earlier->setData(QStringLiteral("image/png"), "png");
    clipboard->setMimeData(earlier);

    MailWorkspace opening(true);
    EXPECT_TRUE(Feedback::compose(site, opening, *clipboard));
    ASSERT_EQ(opening.opened.size(), 1);
    EXPECT_EQ(opening.opened[0].scheme(), QStringLiteral("mailto"));
    // When the mail app opens, the user's clipboard must be left as it was.
    EXPECT_EQ(clipboard->text(), QStringLiteral("earlier"));

    MailWorkspace failing(false);
    EXPECT_FALSE(Feedback::compose(site, failing, *clipboard));
    // The mail app is still tried once before the test looks at what the clipboard holds instead.
    EXPECT_EQ(failing.opened.size(), 1);
    EXPECT_EQ(clipboard->text(), site.contactAddress);
    // Checking the text alone would miss an image left beside it; the whole earlier content has to
    // be gone.
    EXPECT_FALSE(clipboard->mimeData()->hasFormat(QStringLiteral("image/png")));
}

} // namespace
