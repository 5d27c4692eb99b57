#include "CabinetPixels.h"

#include <QDir>

#include <gtest/gtest.h>

// Reference pictures of the doors, compared with a small tolerance. They are written anew only
// when TAVELIN_UPDATE_GOLDEN=1 is set, and are looked at before they are committed.
namespace {

using namespace CabinetPixels;

QString goldenFolder()
{
    return QStringLiteral(TAVELIN_GOLDEN_DIR);
}

// The rectangle of the cabinet with open doors: everything the doors reach.
const QRectF area(14, 14, 532, 614);

struct Case {
    const char* door;
    double angle;
    Finish finish;
    bool night;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.door << ' ' << rawValue(c.finish).toStdString() << (c.night ? " night" : " day");
}

class Golden : public ::testing::TestWithParam<Case> {};

TEST_P(Golden, DoorsMatchTheirPicture)
{
    const Case c = GetParam();
    Doors doors{c.angle};
    doors.finish = c.finish;
    doors.night = c.night;
    const QImage image = render(area.size(), 1, [&](Canvas& canvas) { doors.paint(canvas); }, area.topLeft());
    const QString name = QStringLiteral("doors-%1-%2-%3.png")
                             .arg(QString::fromLatin1(c.door), rawValue(c.finish), c.night ? u"night" : u"day");
    const QString path = QDir(goldenFolder()).filePath(name);
    if (qgetenv("TAVELIN_UPDATE_GOLDEN") == "1") {
        QDir().mkpath(goldenFolder());
        ASSERT_TRUE(image.save(path)) << path.toStdString();
        GTEST_SKIP() << "wrote " << path.toStdString();
    }
    const QImage golden = QImage(path).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_FALSE(golden.isNull()) << "missing " << path.toStdString();
    ASSERT_EQ(golden.size(), image.size());
    qsizetype off = 0;
    int worst = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor a = image.pixelColor(x, y);
            const QColor b = golden.pixelColor(x, y);
            const int d = std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                    std::abs(a.blue() - b.blue()), std::abs(a.alpha() - b.alpha())});
            worst = std::max(worst, d);
            off += d > 8;
        }
    // Text and edge antialiasing may move a little; the picture may not.
    EXPECT_LE(off, image.width() * image.height() / 500) << name.toStdString() << ": worst " << worst;
}

INSTANTIATE_TEST_SUITE_P(Doors, Golden,
                         ::testing::Values(Case{"closed", 0, Finish::sage, false}, Case{"closed", 0, Finish::sage, true},
                                           Case{"closed", 0, Finish::terracotta, false},
                                           Case{"closed", 0, Finish::terracotta, true},
                                           Case{"ajar", 20, Finish::sage, false}, Case{"ajar", 20, Finish::sage, true},
                                           Case{"ajar", 20, Finish::terracotta, false},
                                           Case{"ajar", 20, Finish::terracotta, true},
                                           Case{"open", 128, Finish::sage, false}, Case{"open", 128, Finish::sage, true},
                                           Case{"open", 128, Finish::terracotta, false},
                                           Case{"open", 128, Finish::terracotta, true}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.door) + "_" + rawValue(info.param.finish).toStdString() + "_"
                                 + (info.param.night ? "night" : "day");
                         });

} // namespace
