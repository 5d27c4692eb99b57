/*
 * Builds two rows of self-painted buttons whose checked state mirrors the settings. A click only
 * writes to the settings or calls the flow; no button checks itself. When the settings signal a
 * change, follow() reads them back, marks the matching buttons and has them measured and painted
 * again. The flow is held by reference and used by every click, so it must outlive this widget.
 */
#include "onboarding/Choices.h"

#include "cabinet/model/CabinetModel.h"
#include "onboarding/Page.h"
#include "onboarding/WelcomeFlow.h"
#include "settings/Prefs.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <array>
#include <functional>

namespace {

struct FinishChoice {
    Finish finish;
    const char* name;
};

// follow() pairs this array with the swatches by index. The row is built by walking the same
// array, so reordering it moves the swatches and keeps the pairing.
constexpr std::array<FinishChoice, 4> finishes{
    {{Finish::sage, "Sage"}, {Finish::terracotta, "Terracotta"}, {Finish::cream, "Cream"}, {Finish::slate, "Slate"}}};

struct PlantChoice {
    PlantKind plant;
    const char* title;
    // What a screen reader says, where the title alone would be unclear: "None" is spoken as "No
    // plant".
    const char* spoken;
};

constexpr std::array<PlantChoice, 4> plants{{{PlantKind::moneyPlant, "Money plant", "Money plant"},
                                             {PlantKind::snakePlant, "Snake plant", "Snake plant"},
                                             {PlantKind::cactus, "Cactus", "Cactus"},
                                             {PlantKind::none, "None", "No plant"}}};

QFont choiceFont(double size, bool selected)
{
    // The selected weight is wider, so measuring and painting must both pass the same selected
    // flag or the text may not fit its button.
    return Page::systemFont(size, selected ? QFont::DemiBold : QFont::Normal);
}

// A button drawn by a paint routine over its own checked state; checked means selected.
class Drawn final : public QAbstractButton {
public:
    using Paint = std::function<void(QPainter&, const QRectF&, bool selected)>;
    using Measure = std::function<QSize(bool selected)>;

    Drawn(Paint paint, Measure measure, QWidget* parent)
        : QAbstractButton(parent)
        , paint_(std::move(paint))
        , measure_(std::move(measure))
    {
        // Needed although clicks never toggle the button: setChecked() does nothing on a button
        // that isn't checkable.
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        // Reachable with the Tab key, while a mouse click leaves the focus where it was.
        setFocusPolicy(Qt::TabFocus);
    }

    // Depends on the checked state, so whoever changes that state must also call updateGeometry(),
    // as follow() does.
    QSize sizeHint() const override { return measure_(isChecked()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paint_(painter, QRectF(rect()), isChecked());
    }
    // The selection is the settings', never the button's own.
    void nextCheckState() override {}

private:
    Paint paint_;
    Measure measure_;
};

} // namespace

Choices::Choices(WelcomeFlow& flow, Tones tones, QWidget* parent)
    : QWidget(parent)
    , flow_(flow)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(12);
    column->setAlignment(Qt::AlignLeading);
    // Keeps the widget from shrinking below what its rows need, also after a selection changes
    // their size.
    column->setSizeConstraint(QLayout::SetMinimumSize);
    auto* swatchRow = new QHBoxLayout;
    swatchRow->setSpacing(12);
    auto* chipRow = new QHBoxLayout;
    chipRow->setSpacing(6);
    column->addLayout(swatchRow);
    column->addLayout(chipRow);

    for (const FinishChoice& choice : finishes) {
        const QString name = tr(choice.name);
        const auto measure = [name](bool selected) {
            const QFontMetricsF metrics(choiceFont(nameSize, selected));
            // As wide as the disc or the name, whichever is wider, and rounded up so that a
            // fraction of a pixel never clips the text. The 5 is the gap between disc and name,
            // and the painting below must use the same one.
            return QSize(int(std::ceil(std::max(disc, metrics.horizontalAdvance(name)))), int(std::ceil(disc + 5 + metrics.height())));
        };
        const auto paint = [name, tones, paint = color(choice.finish)](QPainter& painter, const QRectF& bounds, bool selected) {
            // The paint is the same in light and dark; ring and name follow the tour's colours.
            const QRectF ring(bounds.center().x() - disc / 2, 0, disc, disc);
            painter.setPen(Qt::NoPen);
            painter.setBrush(paint);
            // Leaves room for the selection ring: the disc is 34 - 6 = 28 wide, and the ring's
            // stroke covers the outer 2 units, so 1 unit of background shows between them.
            const QRectF discRect = ring.adjusted(3, 3, -3, -3);
            painter.drawEllipse(discRect);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(QColor(0, 0, 0, int(0.15 * 255)), 1));
            // Half a unit inward, so the 1-unit outline lies wholly inside the disc's edge instead
            // of straddling it.
            painter.drawEllipse(discRect.adjusted(0.5, 0.5, -0.5, -0.5));
            if (selected) {
                painter.setPen(QPen(tones.ink, 2));
                // Inset by half the pen's width, which keeps the stroke within the button's
                // bounds.
                painter.drawEllipse(ring.adjusted(1, 1, -1, -1));
            }
            painter.setFont(choiceFont(nameSize, selected));
            painter.setPen(selected ? tones.ink : tones.secondary);
            painter.drawText(QRectF(bounds.left(), disc + 5, bounds.width(), bounds.height() - disc - 5),
                             Qt::AlignHCenter | Qt::AlignTop, name);
        };
        auto* swatch = new Drawn(paint, measure, this);
        swatch->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        swatch->setAccessibleName(name + tr(" finish"));
        // Both settings are written, the real ones and the demo cabinet's. The ring moves only
        // when the real ones report the change.
        connect(swatch, &QAbstractButton::clicked, this, [this, finish = choice.finish] {
            flow_.prefs().setFinish(finish);
            flow_.demoPrefs().setFinish(finish);
        });
        swatchRow->addWidget(swatch);
        swatches_.append(swatch);
    }
    swatchRow->addStretch();

    for (const PlantChoice& choice : plants) {
        const QString title = tr(choice.title);
        const auto measure = [title](bool selected) {
            const QFontMetricsF metrics(choiceFont(chipSize, selected));
            // The padding comes to 10 on each side and 6 above and below the text.
            return QSize(int(std::ceil(metrics.horizontalAdvance(title) + 20)), int(std::ceil(metrics.height() + 12)));
        };
        const auto paint = [title, tones](QPainter& painter, const QRectF& bounds, bool selected) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(selected ? tones.ink : tones.chip);
            // Half the height as radius makes the short ends full half circles, whatever the
            // font's height.
            const double radius = bounds.height() / 2;
            painter.drawRoundedRect(bounds, radius, radius);
            painter.setFont(choiceFont(chipSize, selected));
            painter.setPen(selected ? tones.paper : tones.ink);
            painter.drawText(bounds, Qt::AlignCenter | Qt::TextSingleLine, title);
        };
        auto* chip = new Drawn(paint, measure, this);
        // Never squeezed: a chip keeps its natural size.
        chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        chip->setAccessibleName(tr(choice.spoken));
        // The plant goes through the flow instead of straight to the settings; the chip is marked
        // once plantChanged arrives.
        connect(chip, &QAbstractButton::clicked, this, [this, plant = choice.plant] { flow_.choose(plant); });
        chipRow->addWidget(chip);
        chips_.append(chip);
    }
    chipRow->addStretch();

    connect(&flow_.prefs(), &Prefs::finishChanged, this, &Choices::follow);
    connect(&flow_.prefs(), &Prefs::plantChanged, this, &Choices::follow);
    // The signals only report later changes, so the selection stored already has to be read once
    // here.
    follow();
}

void Choices::follow()
{
    // Sets every button, not just the new one, since the buttons form no exclusive group and the
    // old selection would stay marked.
    for (size_t i = 0; i < finishes.size(); ++i)
        swatches_[qsizetype(i)]->setChecked(finishes[i].finish == flow_.prefs().finish());
    for (size_t i = 0; i < plants.size(); ++i)
        chips_[qsizetype(i)]->setChecked(plants[i].plant == flow_.prefs().plant());
    for (QAbstractButton* button : swatches_ + chips_) {
        // The layout caches size hints; without this a newly selected label would be drawn in its
        // wider weight inside the old, narrower size.
        button->updateGeometry();
        button->update();
    }
}
