/*
 * Shows the product name and version in a frameless window that closes three seconds after it
 * appears, or earlier at a key press.
 */
#include "shell/frmSplash.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

frmSplash::frmSplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), lblVersion(new QLabel(this)),
      lblProductName(new QLabel(this))
{
    setObjectName(QStringLiteral("frmSplash"));
    setLayoutDirection(Qt::RightToLeft);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblProductName->setObjectName(QStringLiteral("lblProductName"));
    lblVersion->setText(QStringLiteral("نگارش : ") + QCoreApplication::applicationVersion());
    lblProductName->setText(QStringLiteral("سيستم كلوندار"));
    QFont big = lblProductName->font();
    big.setPointSizeF(big.pointSizeF() * 2);
    lblProductName->setFont(big);
    lblProductName->setAlignment(Qt::AlignCenter);
    lblVersion->setAlignment(Qt::AlignCenter);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 40, 40, 40);
    layout->addWidget(lblProductName);
    layout->addWidget(lblVersion);

    tmrSplash.setObjectName(QStringLiteral("tmrSplash"));
    tmrSplash.setSingleShot(true);
    // Only the interval is set here; the countdown begins in showEvent(), so time spent between
    // construction and display does not shorten it.
    tmrSplash.setInterval(3000);
    connect(&tmrSplash, &QTimer::timeout, this, &QWidget::close);
}

void frmSplash::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // start() restarts a running timer, so the 3000 ms count from the latest show event.
    tmrSplash.start();
}

void frmSplash::keyPressEvent(QKeyEvent *)
{
    // Whichever key it is, the timer may still fire later; closing a window that is already closed
    // changes nothing.
    close();
}
