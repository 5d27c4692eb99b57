#pragma once

#include <QFont>
#include <QString>

#include <initializer_list>

class QBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The shared look of the locker's small windows (set-up, recovery key, password): a column
// 470 points wide with a 28-point inset and 14 points between its elements, a bold heading,
// body and callout texts, and a trailing row of push buttons. Every text is plain text, never
// rich text, so sentences from errors and PAM modules show as they are.
namespace LockerWindowStyle {

inline constexpr int width = 470;
inline constexpr int inset = 28;
inline constexpr int spacing = 14;
inline constexpr int column = width - 2 * inset;

// Makes the widget a window titled title with only a close button, sized by its content; returns
// its layout, inset from the window's edges.
QVBoxLayout* makeWindow(QWidget* window, const QString& title);

// A page of the window: a column of the full width.
QVBoxLayout* page(QWidget* widget);

QLabel* heading(const QString& text, QWidget* parent);
QLabel* body(const QString& text, QWidget* parent);
QLabel* callout(const QString& text, QWidget* parent);
void makeSecondary(QLabel* label);
void makeRed(QLabel* label);

QFont monospaced(int pixelSize, QFont::Weight weight);

// An entry field for a key or a password: no prediction, no automatic capitals, kept out of
// input-method histories.
void makeSensitive(QLineEdit* field);

// Adds a row of buttons at the trailing edge, 6 points below the elements above.
void addButtonRow(QVBoxLayout* column, std::initializer_list<QWidget*> items);

// Marks the default button (Return) and clicks it, or the cancelling one (Escape), for a key that
// reached the window; true when the key was one of those and its button is shown and enabled.
void makeDefault(QPushButton* button);
bool pressButton(const QKeyEvent* event, QPushButton* cancel, QPushButton* primary);

} // namespace LockerWindowStyle
