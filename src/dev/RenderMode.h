#pragma once

#include <QPalette>

#include <memory>

class QApplication;

// What every render mode sets up, so that one build draws the same pixels on every machine: the
// offscreen platform unless one is chosen, no settings taken from the desktop, the Fusion style
// with a fixed light palette and the bundled system face sized in design points. Holds the
// application object for the length of the run; nothing here reads the user's settings.
class RenderMode {
public:
    RenderMode(int& argc, char** argv);
    ~RenderMode();
    RenderMode(const RenderMode&) = delete;
    RenderMode& operator=(const RenderMode&) = delete;

    // Before the application object exists: the offscreen platform unless QT_QPA_PLATFORM is set.
    static void choosePlatform();
    // On an application object that exists: style, light palette and font.
    static void style(QApplication& application);

    // The fixed palettes of the light and the dark appearance.
    static QPalette lightPalette();
    static QPalette darkPalette();

private:
    std::unique_ptr<QApplication> application_;
};
