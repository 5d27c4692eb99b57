#pragma once

#include "browser/FocusedField.h"

#include <QPointer>
#include <QWidget>

class BinderTab;
class BrowserGrid;
class BrowserModel;
class FocusedField;
class QHBoxLayout;
class QLabel;
class QMenu;
class QToolButton;
class TabScroll;

// The whole content of the browser window over one BrowserModel, top to bottom: the header (the
// shown binder's marker, its name or a name field, the number of papers, the new-binder button,
// the file manager button and the binder menu), the tab row (the Inbox and each binder, every tab
// a drop target), the grid of papers and the footer's status line. It keeps nothing of its own:
// it follows the model and the cabinet's papers store and calls the model's operations.
class BrowserView final : public QWidget {
    Q_OBJECT

public:
    explicit BrowserView(BrowserModel& browser, QWidget* parent = nullptr);
    ~BrowserView() override;

    BrowserModel& browser() const { return browser_; }
    BrowserGrid& grid() const { return *grid_; }
    // The tabs, the Inbox's first, then the binders in the store's order, in their scroll view.
    QList<BinderTab*> tabs() const;
    TabScroll& tabScroll() const { return *tabScroll_; }
    // The open name field of the header, if any.
    FocusedField* headerField() const { return headerField_; }

    // Fills the binder menu for the shown binder: Rename Binder…, Colour (eight entries, the
    // binder's own checked), a separator, Remove Binder; empty in the Inbox.
    void fillBinderMenu(QMenu& menu) const;
    QToolButton& binderButton() const { return *binderButton_; }
    QToolButton& newBinderButton() const { return *newBinder_; }

    // "1 paper", else the number and " papers".
    static QString countText(qsizetype count);

private:
    QWidget* makeHeader();
    QWidget* makeTabRow();
    QWidget* makeFooter();
    void updateHeader();
    void updateHeaderField();
    void updateTabs();
    void revealSelectedTab();
    void updateFooter();
    void showInFileManager();
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    BrowserModel& browser_;
    QLabel* marker_ = nullptr;
    QLabel* name_ = nullptr;
    QHBoxLayout* headerRow_ = nullptr;
    QPointer<FocusedField> headerField_;
    QLabel* count_ = nullptr;
    QToolButton* newBinder_ = nullptr;
    QToolButton* reveal_ = nullptr;
    QToolButton* binderButton_ = nullptr;
    TabScroll* tabScroll_ = nullptr;
    QHBoxLayout* tabRow_ = nullptr;
    QList<BinderTab*> tabs_;
    BrowserGrid* grid_ = nullptr;
    QLabel* footer_ = nullptr;
};
