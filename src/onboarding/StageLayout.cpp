/*
 * Turns a page's placement into stage coordinates: panelSize() gives the unscaled panel, fit()
 * shrinks it to the wanted height, and panel() and rect() build on both.
 */
#include "onboarding/StageLayout.h"

#include "cabinet/views/root/DesktopRootView.h"
#include "cabinet/views/scene/CabinetScene.h"

StageLayout StageLayout::meet()
{
    return {stage.width() / 2, 248, 446};
}

StageLayout StageLayout::putAway()
{
    return {0.42 * stage.width(), 248, 432};
}

StageLayout StageLayout::takeOut()
{
    return {0.38 * stage.width(), 250, 400};
}

QSizeF StageLayout::panelSize() const
{
    return {CabinetScene::size.width() * scale, CabinetScene::size.height() * scale + DesktopRootView::band};
}

double StageLayout::fit() const
{
    // At scale 0.8 the panel is 448 x 604, so meet() gives 446 / 604, about 0.74.
    return height / panelSize().height();
}

QRectF StageLayout::panel() const
{
    const QSizeF size = panelSize() * fit();
    return {centerX - size.width() / 2, centerY - size.height() / 2, size.width(), size.height()};
}

QRectF StageLayout::rect(const QRectF& design) const
{
    const double k = fit();
    const QPointF topLeft = panel().topLeft();
    // The band is added after the cabinet's scale but before the fit, because it belongs to the
    // panel and does not grow with the cabinet.
    return {topLeft.x() + design.x() * scale * k, topLeft.y() + (design.y() * scale + DesktopRootView::band) * k,
            design.width() * scale * k, design.height() * scale * k};
}
