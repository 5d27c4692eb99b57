#include "DesktopFixture.h"

#include "files/ShelfStore.h"

#include <QBuffer>
#include <QDir>
#include <QDragMoveEvent>
#include <QImage>
#include <QMimeData>

namespace {

using Kind = Hit::Kind;

class DesktopContentViewTest : public DesktopFixture {
protected:
    // A file outside the papers folder, to be dropped.
    QString outsideFile(const QString& name)
    {
        const QString path = scratch.path(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("dropped");
        return path;
    }

    QPointF onCabinet() const { return panelPoint(pointOf(Hit::of(Kind::door))); }
};

std::unique_ptr<QMimeData> files(const QString& path)
{
    auto data = std::make_unique<QMimeData>();
    data->setUrls({QUrl::fromLocalFile(path)});
    return data;
}

std::unique_ptr<QMimeData> text(const QString& text)
{
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    return data;
}

std::unique_ptr<QMimeData> link(const QString& url)
{
    auto data = std::make_unique<QMimeData>();
    data->setUrls({QUrl(url)});
    return data;
}

// A picture offered as TIFF that counts how often its bytes are asked for: from another
// application each read is a whole transfer of the picture.
class CountedPicture final : public QMimeData {
public:
    CountedPicture()
    {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QBuffer buffer(&tiff_);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "tiff");
    }

    QStringList formats() const override { return {QStringLiteral("image/tiff")}; }
    int reads() const { return reads_; }

protected:
    QVariant retrieveData(const QString& format, QMetaType) const override
    {
        if (format.startsWith(u"image/") || format == u"application/x-qt-image")
            ++reads_;
        return format == u"image/tiff" ? QVariant(tiff_) : QVariant();
    }

private:
    QByteArray tiff_;
    mutable int reads_ = 0;
};

TEST_F(DesktopContentViewTest, HoveringReadsNothingAndTheDropReadsThePictureOnce)
{
    CountedPicture picture;
    const QPoint at = onCabinet().toPoint();
    QDragEnterEvent enter(at, Qt::CopyAction, &picture, Qt::LeftButton, {});
    QApplication::sendEvent(&content(), &enter);
    for (int step = 0; step < 5; ++step) {
        QDragMoveEvent move(at + QPoint(step, step), Qt::CopyAction, &picture, Qt::LeftButton, {});
        QApplication::sendEvent(&content(), &move);
        EXPECT_TRUE(move.isAccepted());
        EXPECT_EQ(move.dropAction(), Qt::CopyAction);
    }
    EXPECT_EQ(model->drops().target(), DropTarget::cabinet());
    EXPECT_EQ(picture.reads(), 0) << "the hover looked at the formats only";

    QDropEvent drop(at, Qt::CopyAction, &picture, Qt::LeftButton, {});
    QApplication::sendEvent(&content(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    EXPECT_EQ(picture.reads(), 1);
    EXPECT_TRUE(eventually([&] { return !QDir(papers()).entryList({QStringLiteral("*.png")}, QDir::Files).isEmpty(); }))
        << "filed as a PNG";
}

TEST_F(DesktopContentViewTest, PanelPointsMapToDesignPoints)
{
    EXPECT_EQ(content().toDesign({182, 214}), QPointF(280, 200));
    prefs.setSize(CabinetSize::small);
    EXPECT_EQ(content().toDesign({140, 84}), QPointF(280, 0));
}

TEST_F(DesktopContentViewTest, TheBubbleBandCountsOnlyWithButtons)
{
    prefs.setSize(CabinetSize::small);
    EXPECT_FALSE(content().isInBubble({100, 10})) << "no bubble";
    model->bubbles().setPrompt(Bubble::make("Hello"));
    EXPECT_FALSE(content().isInBubble({100, 10})) << "a bubble without buttons";
    model->bubbles().setPrompt(Bubble::make("Set up the locker?", {{"yes", "Yes", true}}));
    EXPECT_TRUE(content().isInBubble({500, 89.9}));
    EXPECT_FALSE(content().isInBubble({100, 90})) << "84 + 12 x 0.5: open at its bottom edge";
    prefs.setSize(CabinetSize::large);
    EXPECT_TRUE(content().isInBubble({100, 93.5}));
    EXPECT_FALSE(content().isInBubble({100, 93.6}));
}

TEST_F(DesktopContentViewTest, TheOperationFollowsWhatIsDraggedTheSourceAndCtrl)
{
    const QString file = outsideFile("report.pdf");
    const auto both = Qt::CopyAction | Qt::MoveAction;
    const struct {
        const char* name;
        std::unique_ptr<QMimeData> data;
        Qt::DropActions offered;
        Qt::KeyboardModifiers modifiers;
        Qt::DropAction operation;
    } cases[] = {
        {"files from a source that lets them move", files(file), both, Qt::NoModifier, Qt::MoveAction},
        {"files with Ctrl held", files(file), both, Qt::ControlModifier, Qt::CopyAction},
        {"files from a source that only copies", files(file), Qt::CopyAction, Qt::NoModifier, Qt::CopyAction},
        {"text", text("a note"), both, Qt::NoModifier, Qt::CopyAction},
        {"a link", link("https://example.org/page"), both, Qt::NoModifier, Qt::CopyAction},
        {"nothing readable", std::make_unique<QMimeData>(), both, Qt::NoModifier, Qt::IgnoreAction},
    };
    for (const auto& c : cases) {
        model->setDropHover(std::nullopt);
        EXPECT_EQ(content().dragOperation(*c.data, onCabinet(), c.offered, c.modifiers), c.operation) << c.name;
        const auto shown = c.operation == Qt::IgnoreAction ? std::nullopt : std::optional(DropTarget::cabinet());
        EXPECT_EQ(model->drops().target(), shown) << c.name;
    }
}

TEST_F(DesktopContentViewTest, OutsideEveryTargetNothingIsShownOrTaken)
{
    const QString file = outsideFile("report.pdf");
    model->setDropHover(DropTarget::cabinet());
    const QPointF inBand{200, 10};

    EXPECT_EQ(content().dragOperation(*files(file), inBand, Qt::MoveAction, Qt::NoModifier), Qt::IgnoreAction);
    EXPECT_EQ(model->drops().target(), std::nullopt);
    model->setDropHover(DropTarget::cabinet());
    EXPECT_EQ(content().drop(*files(file), inBand, Qt::MoveAction, Qt::NoModifier), Qt::IgnoreAction);
    EXPECT_EQ(model->drops().target(), std::nullopt);
    EXPECT_TRUE(QFile::exists(file));
}

TEST_F(DesktopContentViewTest, DropsLandAsPapers)
{
    const QString file = outsideFile("report.pdf");

    EXPECT_EQ(content().drop(*files(file), onCabinet(), Qt::CopyAction | Qt::MoveAction, Qt::NoModifier),
              Qt::MoveAction);
    EXPECT_TRUE(eventually([&] { return QFile::exists(papers() + "/report.pdf"); }));
    EXPECT_FALSE(QFile::exists(file)) << "moved";

    const QString kept = outsideFile("kept.pdf");
    EXPECT_EQ(content().drop(*files(kept), onCabinet(), Qt::CopyAction | Qt::MoveAction, Qt::ControlModifier),
              Qt::CopyAction);
    EXPECT_TRUE(eventually([&] { return QFile::exists(papers() + "/kept.pdf"); }));
    EXPECT_TRUE(QFile::exists(kept)) << "copied with Ctrl";

    EXPECT_EQ(content().drop(*text("Buy milk"), onCabinet(), Qt::CopyAction, Qt::NoModifier), Qt::CopyAction);
    EXPECT_TRUE(eventually([&] { return QFile::exists(papers() + "/Buy milk.txt"); }));

    EXPECT_EQ(content().drop(QMimeData(), onCabinet(), Qt::CopyAction, Qt::NoModifier), Qt::IgnoreAction)
        << "nothing readable";
}

} // namespace
