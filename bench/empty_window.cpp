// The start-up baseline: an empty Qt window that quits when it is first
// painted, as the program does on its login form under
// KELVANDAR_QUIT_ON_LOGIN=1.

#include <QApplication>
#include <QWidget>

namespace {

class EmptyWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent *event) override
    {
        QWidget::paintEvent(event);
        QCoreApplication::exit(0);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    EmptyWindow window;
    window.resize(800, 600);
    window.show();
    return app.exec();
}
