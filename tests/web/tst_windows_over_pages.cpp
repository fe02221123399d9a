// The client's own windows over a shown web page: a chat window, a message box or a dialog frame
// lying over a page is on screen as it looks alone, with nothing of the page coming through.
// The pictures are the X server's, so they are what the player sees after the window's parts
// have been put together.
#include "chat/ChatOutputWidget.h"
#include "chat/ChatWindow.h"
#include "support/ClientLook.h"
#include "tournaments/WebInfoPage.h"
#include "ui/MahjongDialog.h"
#include "ui/ModelessMsgBox.h"
#include "web/EmbeddedWebPage.h"
#include "web/WebTestSupport.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

#include <algorithm>
#include <cstdlib>

namespace {

enum class PageKind { EmbeddedPage, InformationPage };

// The part of the screen that rect of window covers.
QImage onScreen(QWidget* window, const QRect& rect)
{
    return window->screen()
        ->grabWindow(window->winId(), rect.x(), rect.y(), rect.width(), rect.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

int differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if ((a.pixel(x, y) & 0xffffff) != (b.pixel(x, y) & 0xffffff))
                ++count;
        }
    }
    return count;
}

// The window as it paints itself, over nothing: where it paints only partly (the frame's
// rounded corners), the picture stays partly see-through.
QImage paintedAlone(QWidget* window)
{
    QImage picture(window->size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    window->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture.convertToFormat(QImage::Format_ARGB32);
}

// Pixels that the window alone paints fully and the screen shows otherwise. A window's
// see-through edges show what lies behind and are not compared; the two ways of painting may
// round a gradient's colours apart by a step or two.
struct Comparison {
    int compared = 0;
    int differing = 0;
};

Comparison compareOpaque(const QImage& window, const QImage& screen)
{
    if (window.size() != screen.size())
        return { window.width() * window.height(), window.width() * window.height() };
    Comparison result;
    for (int y = 0; y < window.height(); ++y) {
        for (int x = 0; x < window.width(); ++x) {
            const QRgb pixel = window.pixel(x, y);
            if (qAlpha(pixel) != 255)
                continue;
            ++result.compared;
            const QRgb shown = screen.pixel(x, y);
            const int distance = std::max({ std::abs(qRed(pixel) - qRed(shown)),
                std::abs(qGreen(pixel) - qGreen(shown)), std::abs(qBlue(pixel) - qBlue(shown)) });
            if (distance > 4)
                ++result.differing;
        }
    }
    return result;
}

// A stand-in for the main window, in its look: a page filling it, the windows lying over it
// as children.
struct PageWindow {
    QMainWindow window;
    EmbeddedWebPage* embedded = nullptr;
    WebInfoPage* information = nullptr;

    explicit PageWindow(PageKind kind)
    {
        window.setObjectName(QStringLiteral("MainView"));
        window.resize(800, 600);
        if (kind == PageKind::EmbeddedPage) {
            embedded = new EmbeddedWebPage(&window);
            window.setCentralWidget(embedded);
        } else {
            // As the tournaments tab shows its information page.
            information = new WebInfoPage(&window);
            information->setTransparent();
            window.setCentralWidget(information);
        }
    }

    // Loads url and waits until it has loaded; false when it did not within 20 seconds.
    bool load(const QUrl& url)
    {
        if (embedded)
            embedded->setUrl(url);
        else
            information->load(url);
        QWebEngineView* view = embedded ? embedded->webView() : information->findChild<QWebEngineView*>();
        QSignalSpy finished(view, &QWebEngineView::loadFinished);
        for (const QDeadlineTimer deadline(20000); !deadline.hasExpired(); finished.wait(200)) {
            if (!finished.isEmpty() && finished.last().at(0).toBool() && view->url() == url)
                return true;
        }
        return false;
    }
};

enum class WindowKind { ManagerChat, FailedJoinBox, DialogFrame };

// The manager's greeting, as the chat window shows it at the top left of the main window.
MahjongDialog* managerChat(QWidget* parent)
{
    auto* chat = new ChatWindow(nullptr, nullptr, parent);
    chat->output()->addMessage(QDateTime(QDate(2026, 12, 13), QTime(11, 2, 3)), QStringLiteral("Mei"),
        QStringLiteral("Welcome! I look after this demo server; write to me if anything goes wrong."),
        ChatOutputWidget::Manager);
    chat->setCreatedLocally(true);
    chat->move(0, 0);
    return chat;
}

MahjongDialog* failedJoinBox(QWidget* parent)
{
    return ModelessMsgBox::warning(parent, QStringLiteral("Join game failed!"),
        QStringLiteral(
            "Failed to join game.\nPlease try again in a little while.\nIf problem persists please contact support"));
}

MahjongDialog* dialogFrame(QWidget* parent)
{
    auto* frame = new MahjongDialog(parent, MahjongDialog::ShowCloseButton);
    auto* content = new QLabel(QStringLiteral("Weekly tournament\nFour rounds, two tables each"));
    content->setMinimumSize(300, 160);
    content->setWindowTitle(QStringLiteral("Tournament"));
    frame->setContent(content);
    frame->showAndRaise(true);
    return frame;
}

MahjongDialog* makeWindow(WindowKind kind, QWidget* parent)
{
    switch (kind) {
    case WindowKind::ManagerChat:
        return managerChat(parent);
    case WindowKind::FailedJoinBox:
        return failedJoinBox(parent);
    case WindowKind::DialogFrame:
        break;
    }
    return dialogFrame(parent);
}

// Where the pictures of a run are kept when MJ_WINDOW_PICTURES names a folder.
void keepPicture(const QImage& picture, const QString& name)
{
    const QString folder = qEnvironmentVariable("MJ_WINDOW_PICTURES");
    if (!folder.isEmpty())
        picture.save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

}

class TestWindowsOverPages : public QObject {
    Q_OBJECT

private slots:
    void init();
    void windowIsWholeOverThePage_data();
    void windowIsWholeOverThePage();
};

void TestWindowsOverPages::init()
{
    mjtest::setupWebSearchPaths();
    // The manager's mark in the chat.
    QDir::setSearchPaths(QStringLiteral("textimages"), { QStringLiteral("resources:/text-images") });
}

void TestWindowsOverPages::windowIsWholeOverThePage_data()
{
    QTest::addColumn<PageKind>("page");
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<WindowKind>("kind");

    QTest::addRow("manager chat over the start page")
        << PageKind::EmbeddedPage << QUrl(QStringLiteral("localwww:/welcome.html")) << WindowKind::ManagerChat;
    QTest::addRow("failed join box over the game guide")
        << PageKind::EmbeddedPage << QUrl(QStringLiteral("localwww:/howto.html")) << WindowKind::FailedJoinBox;
    QTest::addRow("dialog frame over a tournament's information page")
        << PageKind::InformationPage << QUrl(QStringLiteral("localwww:/welcome.html")) << WindowKind::DialogFrame;
}

void TestWindowsOverPages::windowIsWholeOverThePage()
{
    QFETCH(PageKind, page);
    QFETCH(QUrl, url);
    QFETCH(WindowKind, kind);
    const mjtest::ClientLook look(QSize(800, 600));
    // As the application sets it: the style sheet paints every background.
    const QPalette palette = qApp->palette();
    qApp->setPalette(mj::clientPalette(palette));
    const auto restorePalette = qScopeGuard([&palette] { qApp->setPalette(palette); });

    PageWindow host { page };
    host.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host.window));
    MahjongDialog* window = makeWindow(kind, &host.window);
    QVERIFY(window->isVisible());
    const QRect rect = window->geometry();
    QVERIFY(host.window.rect().contains(rect));

    // What lies there before the page: only the page's frame.
    window->hide();
    QTest::qWait(300);
    const QImage blank = onScreen(&host.window, rect);
    QVERIFY(host.load(url));
    // The page shows where the window goes: its text and boxes change a good part of that place.
    QTRY_VERIFY_WITH_TIMEOUT(
        differingPixels(onScreen(&host.window, rect), blank) > rect.width() * rect.height() / 20, 10000);

    window->show();
    window->raise();
    // Both pictures are taken together, as focus and hover may still change how the window
    // looks; a blinking text cursor may yet differ between them. The page, where it shows
    // through, changes far more.
    const int allowed = rect.width() * rect.height() / 200;
    Comparison comparison;
    const QDeadlineTimer deadline(10000);
    do {
        QTest::qWait(100);
        comparison = compareOpaque(paintedAlone(window), onScreen(&host.window, rect));
    } while (comparison.differing > allowed && !deadline.hasExpired());
    const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
    keepPicture(onScreen(&host.window, host.window.rect()), name);

    // The window paints nearly all of its place itself, so nearly all of it is compared.
    QVERIFY2(comparison.compared > rect.width() * rect.height() * 9 / 10,
        qPrintable(
            QStringLiteral("%1 of %2 pixels compared").arg(comparison.compared).arg(rect.width() * rect.height())));
    QVERIFY2(comparison.differing <= allowed,
        qPrintable(QStringLiteral("%1 of the window's %2 pixels differ on screen from the window alone")
                       .arg(comparison.differing)
                       .arg(comparison.compared)));
}

MJ_WEB_TEST_MAIN(TestWindowsOverPages)
#include "tst_windows_over_pages.moc"
