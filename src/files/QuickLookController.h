#pragma once

#include "files/PdfModule.h"
#include "files/PreviewContent.h"

#include <QObject>
#include <QString>

#include <optional>

// The one paper shown in the Preview window, and whether that window is up. The window
// (PreviewWindow) reads this model and asks it to hide; the model never knows the window.
// Main thread only.
class QuickLookController final : public QObject {
    Q_OBJECT

public:
    explicit QuickLookController(QObject* parent = nullptr);

    // The previewed paper; kept after the window closes.
    std::optional<QString> path() const { return path_; }
    bool isShown() const { return shown_; }
    // What the window shows for path(); none until it has been loaded.
    const PreviewContent& content() const { return content_; }

    // Hides the preview when it shows this paper; otherwise shows it for this paper, or switches
    // the open preview to it, and asks for the window to come to the front.
    void toggle(const QString& path);

    // The selection moved to this paper: an open preview switches to it, staying where it is
    // without taking the keyboard; a closed one stays closed.
    void follow(const QString& path);

    // The window was closed (Space, Escape or its close button). What was read of the paper is
    // let go, so nothing of a locker paper stays in memory behind a closed preview.
    void hide();

Q_SIGNALS:
    void pathChanged();
    void shownChanged();
    void contentChanged();
    // The window should come to the front and take the keyboard.
    void presented();

private:
    void setPath(const QString& path);
    void setShown(bool shown);
    void loadContent();

    std::optional<QString> path_;
    bool shown_ = false;
    PreviewContent content_;
    quint64 loads_ = 0;
    // Loaded with the first PDF shown, so that no start-up pays for it.
    PdfModule pdf_;
};
