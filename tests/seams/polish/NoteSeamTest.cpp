#include "ScreenPicture.h"
#include "SeamFixture.h"

#include "cabinet/model/Hit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

using namespace seam;

// Tavelin's release build with one paper, so that the open doors show, and a stored note whose
// first line is longer than the note's paper is wide.
class NoteSeamTest : public SeamFixture {
protected:
    void SetUp() override
    {
        SeamFixture::SetUp();
        write(papers() + QStringLiteral("/Receipt.txt"), "Two coffees, one croissant.\n");
        Prefs(Paths::defaults(root())).setNote(QString(60, u'm') + QStringLiteral("\nkeys"));
    }

    // Tavelin's "Note" window, once it is on the screen.
    std::optional<QString> noteWindow() const
    {
        const auto found = xdotool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                    QString::number(tavelin.pid()), QStringLiteral("--name"), QStringLiteral("^Note$")});
        const QStringList ids = QString::fromLatin1(found.value_or(QByteArray())).split(u'\n', Qt::SkipEmptyParts);
        return ids.isEmpty() ? std::nullopt : std::optional(ids.constFirst());
    }

    // Rows of handwriting in the ink's blue at least `wide` pixels across: runs of pixel rows that
    // hold some of it, the width being where the run's ink begins and ends.
    static int inkRows(const QImage& image, int wide)
    {
        int rows = 0;
        int left = image.width(), right = -1;
        for (int y = 0; y <= image.height(); ++y) {
            int ink = 0;
            for (int x = 0; y < image.height() && x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.blue() > c.red() + 40 && c.blue() > c.green() + 30 && c.red() < 140) {
                    ++ink;
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
            if (ink < 3 && right >= 0) {
                rows += right - left >= wide;
                left = image.width();
                right = -1;
            }
        }
        return rows;
    }
};

TEST_F(NoteSeamTest, ALongLineOfTheNoteWrapsOnItsPaper)
{
    launch();
    const QPoint paper = openTo([&](const Hit& hit) { return hit.kind == Hit::Kind::file; });
    ASSERT_FALSE(paper.isNull());
    ASSERT_TRUE(click(onScreen([](const Hit& hit) { return hit.kind == Hit::Kind::note; }, true)));
    std::optional<QString> window;
    ASSERT_TRUE(eventually([&] { return (window = noteWindow()).has_value(); })) << "a click on the note opens its editor";
    ASSERT_TRUE(pointTo(away()));

    // The sixty letters run over three rows across the paper, where one would run past its edge.
    std::optional<QImage> shown;
    const bool wrapped = eventually([&] {
        const std::optional<QRect> frame = geometryOf(*window);
        const std::optional<QImage> screen = screen::picture();
        if (!frame || !screen)
            return false;
        shown = screen->copy(*frame);
        return inkRows(*shown, 150) >= 3;
    });
    ASSERT_TRUE(shown) << "the screen can be read";
    screen::keep(*shown, QStringLiteral("note-editor-long-line"));
    EXPECT_TRUE(wrapped) << "long rows of handwriting: " << inkRows(*shown, 150);
}

} // namespace
