#pragma once

#include <QSplashScreen>
#include <QString>

// The start-up splash: the splash image with one status line near its bottom edge.
class MahjongSplash : public QSplashScreen {
    Q_OBJECT
public:
    MahjongSplash();

    QString messageText() const { return m_message; }

public slots:
    // Stores the text, announces it through messageChanged and repaints at once, so the
    // line is visible while the event loop is busy.
    void setMessage(const QString& msg);

protected:
    void drawContents(QPainter* painter) override;

private:
    QString m_message;
    bool m_waitingForFonts = false;
};
