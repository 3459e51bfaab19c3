#include "structures/screens/frmGhaleb_image.h"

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

bool dlgImage::load(const QString &path)
{
    const QPixmap picture(path);
    if (picture.isNull())
        return false;
    Image1->setPixmap(picture);
    return true;
}
