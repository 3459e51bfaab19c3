/*
 * Shows a picture file in a scrollable dialog once its size has been weighed. load reads the whole
 * file into memory, lets pictureProblem judge the bytes by their header, and then decodes them
 * into Image1's pixmap. A step that fails returns a message for the user, and an empty string
 * means the picture is on show; after a failure Image1 keeps what it had.
 */
#include "structures/screens/frmGhaleb_image.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

dlgImage::dlgImage(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgImage"));
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    auto *scroll = new QScrollArea(this);
    Image1 = new QLabel(scroll);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    scroll->setWidget(Image1);
    scroll->setWidgetResizable(true);
    layout->addWidget(scroll, 1);
    auto *close = new QPushButton(QStringLiteral("خروج"), this);
    close->setObjectName(QStringLiteral("cmdExit"));
    layout->addWidget(close, 0, Qt::AlignLeading);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    resize(640, 480);
}

QString pictureProblem(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Only the header is read: a picture too large to decode still tells
    // its size.
    if (!reader.canRead())
        return QStringLiteral("اين فايل تصوير نيست");
    const QSize size = reader.size();
    constexpr qint64 kBytesPerPixel = 4;
    // The decoded size is reckoned as width x height x 4 bytes against Qt's limit in megabytes.
    // With a limit of 128, a picture of 8000 x 5000 needs 160000000 bytes, over 134217728, and is
    // refused. Widening the first factor makes the whole product 64-bit.
    if (size.isValid()
        && qint64(size.width()) * size.height() * kBytesPerPixel
            > qint64(QImageReader::allocationLimit()) * 1024 * 1024)
        return QStringLiteral("ابعاد اين تصوير (%1 در %2 نقطه) بزرگتر از آن است كه نمايش داده شود")
            .arg(size.width())
            .arg(size.height());
    return {};
}

QString dlgImage::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("تصوير اين قالب نمايش داده نمي شود");
    const QByteArray bytes = file.readAll();
    if (const QString problem = pictureProblem(bytes); !problem.isEmpty())
        return problem;
    QPixmap picture;
    if (!picture.loadFromData(bytes))
        return QStringLiteral("تصوير اين قالب نمايش داده نمي شود");
    Image1->setPixmap(picture);
    return {};
}
