// The reference for the start-up benchmark: the least a Qt program does to
// show a spread. It reads the spread's JPEG (the path given), decodes it at
// the size the reading window shows it (800 x 540, as the program's picture
// boxes do) and shows it in a label in an 800 x 600 window.
#include <QApplication>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) return 2;
    QWidget window;
    window.resize(800, 600);
    QImageReader reader(QString::fromLocal8Bit(argv[1]));
    reader.setScaledSize(QSize(800, 540));
    auto* label = new QLabel(&window);
    label->setGeometry(0, 0, 800, 540);
    label->setPixmap(QPixmap::fromImage(reader.read()));
    window.show();
    return app.exec();
}
