#pragma once

#include <QColor>
#include <QWidget>

class QAbstractButton;
class WelcomeFlow;

// The last page's choices: a row of the four finish swatches over a row of the four plant chips.
// A click stores the choice in the real settings at once and gives it to the demo cabinet; the
// selection always shows what the real settings hold, also when they change elsewhere.
class Choices final : public QWidget {
    Q_OBJECT

public:
    // The tour's colours: paper, ink, secondary text and the unselected chips' fill.
    struct Tones {
        QColor paper;
        QColor ink;
        QColor secondary;
        QColor chip;
    };

    Choices(WelcomeFlow& flow, Tones tones, QWidget* parent = nullptr);

    static constexpr double disc = 34;
    static constexpr double nameSize = 11.5;
    static constexpr double chipSize = 12.5;

private:
    void follow();

    WelcomeFlow& flow_;
    QList<QAbstractButton*> swatches_;
    QList<QAbstractButton*> chips_;
};
