#pragma once

#include "app/Identity.h"
#include "ui/MahjongStyle.h"

#include <QApplication>
#include <QSettings>
#include <QSize>

namespace mjtest {

// The client's resources, style and style sheet as its start sets them up, and a main window of
// windowSize, for as long as the object lives: for pictures and for checks of what fits.
class ClientLook {
public:
    explicit ClientLook(QSize windowSize)
    {
        registerResourceBundles();
        setupSearchPaths({});
        QApplication::setStyle(new mj::MahjongStyle);
        qApp->setStyleSheet(mj::clientStyleSheet());
        QSettings().setValue("game/windowFullscreen", false);
        QSettings().setValue("game/windowSize", windowSize);
    }
    ~ClientLook() { qApp->setStyleSheet(QString()); }
    Q_DISABLE_COPY_MOVE(ClientLook)
};

}
