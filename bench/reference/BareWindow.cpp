// The reference for start-up: a bare Qt window of the panel's kind (frameless, translucent, below
// other windows, out of task bars), shown at once; it ends when asked to.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint);
    window.setAttribute(Qt::WA_TranslucentBackground);
    window.resize(364, 507);
    window.show();
    return application.exec();
}
