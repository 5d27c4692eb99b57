#pragma once

#include "browser/BinderTab.h"
#include "browser/BrowserGrid.h"
#include "browser/BrowserModel.h"
#include "browser/BrowserPanel.h"
#include "browser/BrowserView.h"
#include "browser/FileTile.h"
#include "browser/PaperList.h"

#include "../cabinet/model/ModelFixture.h"
#include "ScopedEnv.h"

#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

// The browser window over a cabinet model whose papers folder lies in a temporary folder, with
// its own Trash, laid out at its usual size on the offscreen platform.
class BrowserWindowFixture : public ModelFixture {
protected:
    BrowserWindowFixture() { panel.resize(BrowserPanel::defaultSize); }

    BrowserView& view() const { return panel.view(); }
    BrowserGrid& grid() const { return view().grid(); }

    // Waits until the store shows what is on disk now.
    void settle() { reload(); }

    // Shows the window and waits until it has the keyboard.
    void showWindow()
    {
        panel.show();
        panel.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    }

    QString labelText(const char* name) const { return view().findChild<QLabel*>(QLatin1String(name))->text(); }

    // The centre of a paper's tile in the grid's viewport.
    QPoint tileCentre(const QString& path) const
    {
        return grid().visualRect(grid().papers().indexOf(path)).center();
    }

    // A file outside the papers folder, ready to be dropped.
    QString onDesk(const QString& name) { return scratch.write(QStringLiteral("Desk/") + name); }

    QString statusText() const { return browser.status().value_or(QString()); }

    ScopedEnv data{"XDG_DATA_HOME", QFile::encodeName(scratch.path(QStringLiteral("share")))};
    BrowserModel browser{*model};
    BrowserPanel panel{browser};
};
