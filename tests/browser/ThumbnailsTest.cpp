/*
 * Checks where a paper's thumbnail comes from, how large it is and when it is made again. Papers
 * are written to a scratch folder with a fixed modification time, and XDG_CACHE_HOME points into
 * the same folder, so the tests decide what the shared cache holds. load() starts the work and the
 * picture turns up later, which is why most checks wait through loaded() or eventually(). After
 * drawOnly() this changes: pictures are there when load() returns. Solid colours tell the sources
 * apart, and generations() shows whether work was repeated.
 */
#include "browser/Thumbnails.h"

#include "../files/Scratch.h"
#include "FifoGuard.h"
#include "ScopedEnv.h"

#include <QCryptographicHash>
#include <QImage>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// The modification time the papers are given, and its text in a cached thumbnail.
const QDateTime modified(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC);
// Seconds since 1970 in UTC: 2 January 2024 starts at 1704153600, and 03:04:05 adds 11045. Must
// change together with `modified`, or the "fresh" thumbnail no longer matches its paper.
constexpr qint64 modifiedSeconds = 1704164645;

class ThumbnailsTest : public ::testing::Test {
protected:
    // A picture of one colour written as a paper, dated `modified`.
    QString picture(const QString& name, QSize size, Qt::GlobalColor color)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        const QString path = scratch.path(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        // Has to follow the save, which would otherwise leave the current time on the file.
        setModified(path, modified);
        return path;
    }

    // The file must exist already. ReadWrite opens it without truncating it, and setFileTime()
    // needs an open file.
    static void setModified(const QString& path, const QDateTime& time)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
    }

    // The shared cache's picture of a paper in one of its size folders, carrying an mtime.
    void cache(const QString& paper, const char* folder, qint64 mtime, Qt::GlobalColor color)
    {
        // A cached thumbnail is found by the MD5 of its paper's URI, written in hex. The URI is
        // joined without percent-encoding, so the paper's path must hold no character that would
        // need it.
        const QByteArray uri = "file://" + QFile::encodeName(paper);
        const QString dir = scratch.folder(QStringLiteral("cache/thumbnails/") + QLatin1String(folder));
        QImage image(256, 256, QImage::Format_ARGB32);
        image.fill(color);
        // The PNG carries these texts with it; the time is what the tests vary to make a thumbnail
        // fresh or stale.
        image.setText(QStringLiteral("Thumb::URI"), QString::fromUtf8(uri));
        image.setText(QStringLiteral("Thumb::MTime"), QString::number(mtime));
        const QString name = QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex());
        ASSERT_TRUE(image.save(dir + u'/' + name + QStringLiteral(".png"), "PNG"));
    }

    // Loads the paper and waits for its picture.
    const Thumbnails::Picture* loaded(const QString& path)
    {
        thumbnails.load(path);
        // The result of the wait is not checked: after a timeout this returns null, which callers
        // must test for. If a picture of an older version is already held, the wait can end at
        // once with that one.
        eventually([&] { return thumbnails.picture(path) != nullptr; });
        return thumbnails.picture(path);
    }

    // Samples the centre, away from edges that scaling might blend.
    static QColor middle(const Thumbnails::Picture& picture)
    {
        const QImage image = picture.pixmap.toImage();
        return image.pixelColor(image.width() / 2, image.height() / 2);
    }

    // The order matters: the scratch folder must exist before the variable can name a path in it,
    // and the variable is set before Thumbnails is constructed. Destruction runs the other way, so
    // the folder goes last.
    Scratch scratch;
    ScopedEnv cacheHome{"XDG_CACHE_HOME", QFile::encodeName(scratch.path(QStringLiteral("cache")))};
    Thumbnails thumbnails;
};

TEST_F(ThumbnailsTest, ACachedThumbnailIsUsedOnlyWhileItMatchesTheFile)
{
    // The paper is green and its cached thumbnail red, so the colour shows which was used. The
    // stale thumbnail is dated 1704164585, a minute before the paper, and the paper itself must be
    // read.
    const struct {
        const char* what;
        qint64 mtime;
        Thumbnails::Source source;
        Qt::GlobalColor color;
    } cases[] = {
        {"fresh", modifiedSeconds, Thumbnails::Source::cache, Qt::red},
        {"stale", modifiedSeconds - 60, Thumbnails::Source::picture, Qt::green},
    };
    for (const auto& c : cases) {
        const QString paper = picture(QString::fromUtf8(c.what) + QStringLiteral(".png"), QSize(64, 64), Qt::green);
        cache(paper, "large", c.mtime, Qt::red);
        const Thumbnails::Picture* made = loaded(paper);
        ASSERT_TRUE(made) << c.what;
        EXPECT_EQ(made->source, c.source) << c.what;
        EXPECT_EQ(middle(*made), QColor(c.color)) << c.what;
        // The cached picture is 256 pixels wide and high, so this also proves that cached pictures
        // are shrunk.
        EXPECT_LE(std::max(made->pixmap.width(), made->pixmap.height()), 144) << c.what;
    }
}

TEST_F(ThumbnailsTest, PicturesAreShrunkToAtMost144Pixels)
{
    // The longer side sets the scale: 400 x 200 is multiplied by 144/400 to give 144 x 72, and 100
    // x 300 by 144/300 to give 48 x 144. 60 x 40 already fits and is not enlarged.
    const struct {
        QSize size;
        QSize made;
    } cases[] = {{{400, 200}, {144, 72}}, {{100, 300}, {48, 144}}, {{60, 40}, {60, 40}}};
    for (const auto& c : cases) {
        const QString paper = picture(QStringLiteral("p%1x%2.png").arg(c.size.width()).arg(c.size.height()), c.size, Qt::blue);
        const Thumbnails::Picture* made = loaded(paper);
        ASSERT_TRUE(made);
        EXPECT_EQ(made->source, Thumbnails::Source::picture);
        EXPECT_EQ(made->pixmap.size(), c.made) << c.size.width() << "x" << c.size.height();
    }
}

TEST_F(ThumbnailsTest, EveryPictureArrivesWithItsShadowMade)
{
    // Made off the main thread, so that a tile draws it at once: padded around the picture, and
    // for an icon made once for every paper of its type.
    const QString wide = picture(QStringLiteral("wide.png"), QSize(400, 200), Qt::blue);
    const QString first = scratch.write(QStringLiteral("first.txt"), "text");
    const QString second = scratch.write(QStringLiteral("second.txt"), "text");
    for (const QString& path : {wide, first, second}) {
        const Thumbnails::Picture* made = loaded(path);
        ASSERT_TRUE(made) << path.toStdString();
        const TileShadow& shadow = made->shadow;
        ASSERT_FALSE(shadow.image.isNull()) << path.toStdString();
        EXPECT_GT(shadow.pad, 0) << path.toStdString();
        // The padding lies on both sides: the wide picture is 144 x 72, so its shadow measures 144
        // + 2 pad by 72 + 2 pad.
        EXPECT_EQ(shadow.image.size(), made->pixmap.size() + QSize(2 * shadow.pad, 2 * shadow.pad)) << path.toStdString();
        EXPECT_DOUBLE_EQ(shadow.pixelsPerPoint, double(made->pixmap.width()) / Thumbnails::tilePoints) << path.toStdString();
    }
    // Equal cache keys mean the same image data, not merely two images that look alike.
    EXPECT_EQ(thumbnails.picture(first)->shadow.image.cacheKey(), thumbnails.picture(second)->shadow.image.cacheKey())
        << "one shadow for every paper of a type";
}

TEST_F(ThumbnailsTest, WhatCannotBePicturedShowsItsIcon)
{
    // Four ways to have no picture: a text file, a picture name over other content, a folder and a
    // pipe. The last three are named .png, so the name alone must not decide.
    const QString note = scratch.write(QStringLiteral("note.txt"), "text");
    const QString broken = scratch.write(QStringLiteral("broken.png"), "not a picture");
    const QString folder = scratch.folder(QStringLiteral("Folder.png"));
    const QString pipe = scratch.path(QStringLiteral("pipe.png"));
    // Opening a FIFO for reading normally blocks until a writer comes, which would hold up whoever
    // tried to decode it.
    const FifoGuard fifo(pipe);
    ASSERT_TRUE(fifo.made());
    for (const QString& path : {note, broken, folder, pipe}) {
        const Thumbnails::Picture* made = loaded(path);
        ASSERT_TRUE(made) << path.toStdString();
        EXPECT_EQ(made->source, Thumbnails::Source::icon) << path.toStdString();
        EXPECT_FALSE(made->pixmap.isNull()) << path.toStdString();
    }
    EXPECT_EQ(fifo.rescues(), 0) << "a FIFO is never opened to wait on";
    thumbnails.load(broken);
    // One generation for each of the four papers; loading the broken one again adds none. The
    // count is taken before other.txt is loaded, which may add to it.
    EXPECT_EQ(thumbnails.generations(), 4) << "an icon is not asked for again";

    // Each type's icon is drawn once and shared by its papers.
    const QString other = scratch.write(QStringLiteral("other.txt"), "more text");
    EXPECT_EQ(loaded(other)->pixmap.cacheKey(), thumbnails.picture(note)->pixmap.cacheKey());
    EXPECT_FALSE(thumbnails.placeholder().isNull());
}

TEST_F(ThumbnailsTest, APictureTooLargeToDecodeShowsItsIconWithoutHoldingTheCaller)
{
    // 1024 x 1024 pixels take 4 MB decoded, past a limit of 1 MB.
    thumbnails.setAllocationLimit(1);
    const QString paper = picture(QStringLiteral("huge.png"), QSize(1024, 1024), Qt::red);
    QSignalSpy changed(&thumbnails, &Thumbnails::pictureChanged);

    thumbnails.load(paper);
    // Must be checked right after load(), before eventually() gives the result time to arrive.
    EXPECT_EQ(thumbnails.picture(paper), nullptr) << "made on a worker thread, not during load()";
    ASSERT_TRUE(eventually([&] { return thumbnails.picture(paper) != nullptr; }));
    EXPECT_EQ(thumbnails.picture(paper)->source, Thumbnails::Source::icon);
    // Falling back to the icon is announced like a picture, with one signal that carries the path.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().first().toString(), paper);
}

TEST_F(ThumbnailsTest, EachVersionOfAFileIsMadeOnce)
{
    const QString paper = picture(QStringLiteral("scan.png"), QSize(32, 32), Qt::red);
    // Nothing waits between the two calls, so the second finds the first still unfinished and must
    // join it.
    thumbnails.load(paper);
    thumbnails.load(paper);
    EXPECT_EQ(thumbnails.generations(), 1) << "a second load while the first is under way";
    ASSERT_TRUE(loaded(paper));
    EXPECT_EQ(thumbnails.generations(), 1) << "loading it again is a look-up";

    // Replaced: another picture of another size and date under the same name.
    QImage replacement(48, 48, QImage::Format_RGB32);
    replacement.fill(Qt::blue);
    ASSERT_TRUE(replacement.save(paper, "PNG"));
    // Saving dates the file now; an explicit time an hour after `modified` makes the new version
    // differ by a known amount, whatever the clock says.
    setModified(paper, modified.addSecs(3600));
    QSignalSpy changed(&thumbnails, &Thumbnails::pictureChanged);
    thumbnails.load(paper);
    EXPECT_EQ(thumbnails.generations(), 2);
    // Waits for the signal and not for a picture, because the old red one may still be held and
    // would end the wait too early.
    ASSERT_TRUE(eventually([&] { return changed.count() == 1; }));
    EXPECT_EQ(middle(*thumbnails.picture(paper)), QColor(Qt::blue));
    EXPECT_EQ(thumbnails.picture(paper)->pixmap.size(), QSize(48, 48));
}

TEST_F(ThumbnailsTest, PicturesOfVanishedPapersAreForgotten)
{
    const QString kept = picture(QStringLiteral("kept.png"), QSize(16, 16), Qt::red);
    const QString gone = picture(QStringLiteral("gone.png"), QSize(16, 16), Qt::red);
    ASSERT_TRUE(loaded(kept));
    ASSERT_TRUE(loaded(gone));

    // Both files are still on disk: what is forgotten depends on the list passed in, not on
    // whether the file exists.
    thumbnails.keepOnly({kept});
    EXPECT_TRUE(thumbnails.picture(kept));
    EXPECT_FALSE(thumbnails.picture(gone));
}

} // namespace

namespace {

TEST_F(ThumbnailsTest, DrawnPicturesAreThereAtOnceAndReadNothing)
{
    // The photo is red, its neighbour's cached thumbnail green and the third path has no file, so
    // reading any of them would give another colour or fail.
    const QString photo = picture(QStringLiteral("photo.png"), QSize(64, 64), Qt::red);
    const QString cached = picture(QStringLiteral("cached.png"), QSize(64, 64), Qt::red);
    cache(cached, "large", modifiedSeconds, Qt::green);
    thumbnails.drawOnly();
    QSignalSpy changed(&thumbnails, &Thumbnails::pictureChanged);
    for (const QString& path : {photo, cached, scratch.path(QStringLiteral("missing.pdf"))}) {
        thumbnails.load(path);
        const Thumbnails::Picture* made = thumbnails.picture(path);
        ASSERT_NE(made, nullptr) << "made before load returns";
        EXPECT_EQ(made->source, Thumbnails::Source::icon);
        EXPECT_EQ(middle(*made), QColor(0xFAFAFA)) << "the drawn sheet, neither the file nor the cache";
        EXPECT_EQ(made->pixmap.size(), QSize(Thumbnails::maxPixels, Thumbnails::maxPixels));
    }
    // One signal for each load, sent before load() returned, since nothing here waits for events.
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(thumbnails.generations(), 0) << "no worker was asked";
    // The placeholder is wrapped in a Picture because middle() takes one; it must show the same
    // sheet colour as the drawn papers.
    EXPECT_EQ(middle(Thumbnails::Picture{thumbnails.placeholder(), Thumbnails::Source::icon, {}}), QColor(0xFAFAFA));
}

} // namespace
