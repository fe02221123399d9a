/*
 * Tests for the avatar chooser dialog and its item delegate. Most tests open the dialog inside a
 * main window through Host, drive it with clicks and keys, and read its result from the
 * changeAvatar signal spy, the override cursor and any message boxes still open. The custom-file
 * tests install a fixed answer for the file question through FileAnswer, so no real file dialog
 * appears. The delegate tests paint or measure single model items directly, away from any view.
 * cleanup runs after each test function and clears any leftover override cursor; the search-path
 * guard undoes changes to the avatar folders.
 */
#include "account/Avatar.h"
#include "account/AvatarDelegate.h"
#include "account/AvatarDialog.h"
#include "app/Identity.h"
#include "base/Utils.h"
#include "support/MarkingTranslator.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"
#include "ui/MahjongStyle.h"
#include "ui/ModelessMsgBox.h"

#include <QBuffer>
#include <QFrame>
#include <QLabel>
#include <QListView>
#include <QMainWindow>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTranslator>

#include <memory>

namespace {

using ModelessMsgBox::MsgBox;

// The dialog inside a main window, as the preferences page opens it.
struct Host {
    // The window is declared first, so it is destroyed last; the QPointer goes first without
    // deleting anything, and the window then deletes the dialog as its child.
    QMainWindow window;
    // A QPointer because the dialog deletes itself on close, and tests then check whether it is
    // gone.
    QPointer<AvatarDialog> dialog;

    Host()
    {
        window.resize(640, 520);
        window.show();
        // With WA_DeleteOnClose, closing the dialog schedules its deletion, which
        // closingRestoresCursor flushes and then checks.
        dialog = new AvatarDialog(&window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->showAndRaise(true);
        // Makes the main window active so the key and mouse events sent by the tests reach the
        // dialog.
        QApplication::setActiveWindow(&window);
    }
};

// Answers the custom button's file question with a fixed path and keeps what was asked.
struct FileAnswer {
    // The caption, directory and filter the dialog passed, so tests can compare what the user
    // would have been shown.
    QString caption;
    QString directory;
    QString filter;
    // Counts the questions, so a test can check the dialog asked exactly once per click.
    int asked = 0;

    explicit FileAnswer(const QString& path)
    {
        // The lambda captures this, so a FileAnswer must outlive every click on the custom button;
        // returning an empty path stands for a user who cancelled.
        AvatarDialog::setFileChooser([this, path](QWidget*, const QString& c, const QString& d, const QString& f) {
            caption = c;
            directory = d;
            filter = f;
            ++asked;
            return path;
        });
    }
    // Clears the static chooser so a later test does not get this fixed path.
    ~FileAnswer() { AvatarDialog::setFileChooser({}); }
};

// A solid ARGB32 image, used to make files and avatars whose size and colour a test can check
// exactly.
QImage filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Boxes still open below the widget, in creation order.
QList<MsgBox*> openBoxes(const QWidget* where)
{
    // findChildren searches recursively, so boxes parented anywhere under the widget are found;
    // boxes already answered are skipped so counts only cover those still waiting.
    QList<MsgBox*> open;
    const QList<MsgBox*> all = where->findChildren<MsgBox*>();
    for (MsgBox* box : all) {
        if (!box->isFinished())
            open << box;
    }
    return open;
}

// Unix permission bits, as chmod takes them.
bool setMode(const QString& path, int mode)
{
    // Maps each octal digit onto Qt's permission flags: owner bits to 0x1000–0x4000, group to
    // 0x10–0x40, other to 0x1–0x4. For 0644: owner 6 gives 0x6000, group 4 gives 0x40, other 4
    // gives 0x4, so bits is 0x6044. For 0200 only 0x2000 (owner write) is set.
    const int bits = (((mode >> 6) & 7) << 12) | (((mode >> 3) & 7) << 4) | (mode & 7);
    return QFile::setPermissions(path, QFile::Permissions::fromInt(bits));
}

// What the label would really do with its text.
bool showsPlainText(const QLabel* label)
{
    // With AutoText a label guesses from the text, so a path containing "<b>" could be shown as
    // markup; the check is true only when it would really be shown literally.
    return label->textFormat() == Qt::PlainText
        || (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text()));
}

Qt::CursorShape overrideShape()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    // BitmapCursor stands in for "no override cursor", so a comparison with WaitCursor fails
    // cleanly instead of dereferencing a null pointer.
    return cursor ? cursor->shape() : Qt::BitmapCursor;
}

QImage rowImage(const QStandardItemModel* model, int row)
{
    // Reads the display role as an Avatar; an item holding other data gives a default Avatar whose
    // image is null.
    return model->index(row, 0).data().value<Avatar>().image;
}

// Restores the application's search paths after a test that changes the avatar folders.
auto stockSearchPaths()
{
    // The caller must keep the guard in a named variable; a discarded temporary would restore the
    // paths at once.
    return qScopeGuard([] { setupSearchPaths({}); });
}

QStringList formTexts(const AvatarDialog* dialog)
{
    // The order is title, the two labels, then the three buttons; form and retranslated compare
    // the list as a whole. findChild returns null for a missing name, so renaming a widget in the
    // form breaks this helper.
    QStringList texts { dialog->windowTitle() };
    for (const char* name : { "label", "label_2" })
        texts << dialog->findChild<QLabel*>(QLatin1String(name))->text();
    for (const char* name : { "customButton", "okButton", "cancelButton" })
        texts << dialog->findChild<QPushButton*>(QLatin1String(name))->text();
    return texts;
}

}

// Each slot ending in _data supplies the rows that QTest runs the slot of the same name with.
class TestAvatarDialog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void stockAvatarsInNameOrder();
    void stockFoldersListedInOrder();
    void form();
    void stockChoice_data();
    void stockChoice();
    void customFileScaled_data();
    void customFileScaled();
    void customFileRefused_data();
    void customFileRefused();
    void failureRestoresCursor_data();
    void failureRestoresCursor();
    void closingRestoresCursor_data();
    void closingRestoresCursor();
    void delegateSizeHint_data();
    void delegateSizeHint();
    void delegatePaint_data();
    void delegatePaint();
    void overlayOnSelectedCell();
    void retranslated();
    void picture();
};

void TestAvatarDialog::initTestCase()
{
    // Registers the resource bundles and sets the stock search paths once for the whole run;
    // stockFoldersListedInOrder changes the paths and restores these.
    registerResourceBundles();
    setupSearchPaths({});
}

void TestAvatarDialog::cleanup()
{
    // Each test checks the cursor itself; this only keeps one test's cursor from the next.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void TestAvatarDialog::stockAvatarsInNameOrder()
{
    // The stock pictures are listed sorted by name, the order the dialog is expected to fill its
    // rows in.
    const QFileInfoList files
        = QDir(QStringLiteral(":/default/avatars")).entryInfoList({ QStringLiteral("*") }, QDir::Files, QDir::Name);
    QCOMPARE(files.size(), 32);

    Host host;
    const QStandardItemModel* model = host.dialog->model();
    QCOMPARE(model->rowCount(), 32);
    for (int row = 0; row < files.size(); ++row) {
        const QImage expected(files.at(row).filePath());
        // Converting the file's picture to the row's format first makes the comparison depend on
        // pixels only, not on how the file happens to decode.
        QVERIFY2(rowImage(model, row) == expected.convertToFormat(rowImage(model, row).format()),
            qPrintable(files.at(row).fileName()));
        QCOMPARE(rowImage(model, row).size(), QSize(64, 64));
        // Rows must not be editable, or a double click or key could open an editor instead of
        // choosing.
        QVERIFY(!(model->item(row)->flags() & Qt::ItemIsEditable));
    }
    // The first picture starts out current, so OK works without touching the list.
    QCOMPARE(host.dialog->avatarView()->currentIndex(), model->index(0, 0));
}

void TestAvatarDialog::stockFoldersListedInOrder()
{
    // The guard undoes setSearchPaths at the end of the test, even when a check fails early.
    const auto restore = stockSearchPaths();
    QTemporaryDir first;
    QTemporaryDir second;
    QVERIFY(first.isValid() && second.isValid());
    // Made out of name order; the folders' order beats the names.
    QVERIFY(filled({ 64, 64 }, Qt::red).save(first.filePath(QStringLiteral("b.png"))));
    // A 128x64 picture, expected later as 64x32: it is scaled to fit 64 pixels while keeping its
    // shape.
    QVERIFY(filled({ 128, 64 }, Qt::green).save(first.filePath(QStringLiteral("a.bmp"))));
    QVERIFY(filled({ 64, 64 }, Qt::blue).save(first.filePath(QStringLiteral("f.jpg"))));
    // Saved as PNG data under a .txt name; the expected rows leave it out, so the name decides
    // what is listed, not the content.
    QVERIFY(filled({ 64, 64 }, Qt::cyan).save(first.filePath(QStringLiteral("d.txt")), "PNG"));
    // A folder with a picture's name, which must not be listed either.
    QVERIFY(QDir(first.path()).mkdir(QStringLiteral("e.png")));
    // A .png holding text: the dialog is expected to skip it and warn.
    QFile broken(first.filePath(QStringLiteral("c.png")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    // The second folder's picture sorts first by name but is expected last, and at 32x32 it is
    // expected to come out as 64x64.
    QVERIFY(filled({ 32, 32 }, Qt::yellow).save(second.filePath(QStringLiteral("0.png"))));
    QDir::setSearchPaths(QStringLiteral("avatars"), { first.path(), second.path() });

    // The message must be declared before the dialog is built, since the test expects the loading
    // and the warning during construction.
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("^failed to load default avatar from \".*/c\\.png\"$")));
    AvatarDialog dialog(nullptr);

    const QStandardItemModel* model = dialog.model();
    // Of the seven entries made, only a.bmp, b.png, f.jpg and 0.png are expected as rows.
    QCOMPARE(model->rowCount(), 4);
    const QList<QPair<QSize, QColor>> expected {
        { { 64, 32 }, Qt::green },
        { { 64, 64 }, Qt::red },
        { { 64, 64 }, Qt::blue },
        { { 64, 64 }, Qt::yellow },
    };
    for (int row = 0; row < expected.size(); ++row) {
        const QImage image = rowImage(model, row);
        QCOMPARE(image.size(), expected.at(row).first);
        // The centre pixel is checked because a lossy picture is least disturbed away from its
        // edges.
        const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
        // The JPEG is lossy: near enough is the colour.
        const QColor want = expected.at(row).second;
        QVERIFY2(qAbs(centre.red() - want.red()) < 8 && qAbs(centre.green() - want.green()) < 8
                && qAbs(centre.blue() - want.blue()) < 8,
            qPrintable(QStringLiteral("row %1: %2").arg(row).arg(centre.name())));
    }
    // The overlay is 66x66 even for this 64x32 picture, so its size does not follow the picture's
    // size.
    QCOMPARE(model->index(0, 0).data().value<Avatar>().selectionOverlay.size(), QSize(66, 66));
    QCOMPARE(dialog.avatarView()->currentIndex().row(), 0);
}

void TestAvatarDialog::form()
{
    Host host;
    AvatarDialog* dialog = host.dialog;
    // The dialog is expected with its top bar hidden, so only the form content shows.
    QVERIFY(dialog->topBar()->isHidden());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Choose avatar"));
    QWidget* content = dialog->content();
    QCOMPARE(content->objectName(), QStringLiteral("AvatarDialog"));
    // Equal minimum and maximum sizes fix the form's size.
    QCOMPARE(content->minimumSize(), QSize(318, 399));
    QCOMPARE(content->maximumSize(), QSize(318, 399));
    QCOMPARE(formTexts(dialog),
        QStringList({ QStringLiteral("Choose avatar"), QStringLiteral("Choose avatar"),
            QStringLiteral("Avatar images can only be 64x64 pixels (will be scaled down if larger)"),
            QStringLiteral("Custom..."), QStringLiteral("Ok"), QStringLiteral("Cancel") }));

    auto* note = content->findChild<QLabel*>(QStringLiteral("label_2"));
    QVERIFY(note->wordWrap());
    QCOMPARE(note->alignment(), Qt::AlignCenter);
    // A wrapped label shorter than its heightForWidth would clip lines of the note.
    QVERIFY(note->height() >= note->heightForWidth(note->width()));

    auto* view = content->findChild<QListView*>(QStringLiteral("avatarView"));
    QVERIFY(view);
    QCOMPARE(view->flow(), QListView::LeftToRight);
    QVERIFY(view->isWrapping());
    QCOMPARE(view->resizeMode(), QListView::Adjust);
    QCOMPARE(view->spacing(), 0);
    QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(view->frameShape(), QFrame::NoFrame);
    // The view must use AvatarDelegate, which sizes and paints the cells checked below.
    QVERIFY(qobject_cast<AvatarDelegate*>(view->itemDelegate()));
    // Several pictures to a line: the 68-pixel cells flow and wrap.
    const QRect firstCell = view->visualRect(host.dialog->model()->index(0, 0));
    const QRect secondCell = view->visualRect(host.dialog->model()->index(1, 0));
    QCOMPARE(firstCell.size(), QSize(68, 68));
    // QRect::topRight is x + width - 1, so the extra pixel means adjacent cells: if the first
    // spans x 0 to 67, the second starts at 68, with no gap, as spacing 0 requires.
    QCOMPARE(secondCell.topLeft(), firstCell.topRight() + QPoint(1, 0));
}

void TestAvatarDialog::stockChoice_data()
{
    QTest::addColumn<QString>("how");
    // -1 means no current index; chosenRow -1 means nothing should be emitted.
    QTest::addColumn<int>("currentRow");
    QTest::addColumn<int>("chosenRow");

    QTest::addRow("ok button") << "ok" << 5 << 5;
    // The current row is 0 but row 6 is expected: a double click picks the cell clicked, not the
    // current one.
    QTest::addRow("double click") << "double click" << 0 << 6;
    QTest::addRow("return in the list") << "return" << 5 << 5;
    QTest::addRow("enter in the list") << "enter" << 31 << 31;
    QTest::addRow("ok without a current picture") << "ok" << -1 << -1;
    // Right only moves the current index from 5 to 6 and chooses nothing.
    QTest::addRow("arrow key only moves") << "right" << 5 << -1;
}

void TestAvatarDialog::stockChoice()
{
    QFETCH(QString, how);
    QFETCH(int, currentRow);
    QFETCH(int, chosenRow);

    Host host;
    QListView* view = host.dialog->avatarView();
    const QStandardItemModel* model = host.dialog->model();
    view->setCurrentIndex(currentRow < 0 ? QModelIndex() : model->index(currentRow, 0));
    // Focus on the view makes key events go to the list rather than to a button.
    view->setFocus();
    QSignalSpy chosen(host.dialog, &AvatarDialog::changeAvatar);

    if (how == QLatin1String("ok")) {
        QVERIFY(mjtest::click(host.dialog->findChild<QPushButton*>(QStringLiteral("okButton"))));
    } else if (how == QLatin1String("double click")) {
        const QRect cell = view->visualRect(model->index(chosenRow, 0));
        QVERIFY(view->viewport()->rect().contains(cell.center()));
        // As a user's double click arrives: press, release, double click, release.
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, cell.center());
        // QTest::mouseDClick sends only the double-click event, so the surrounding press and
        // releases are added by hand.
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, cell.center());
    } else {
        const Qt::Key key = how == QLatin1String("return") ? Qt::Key_Return
            : how == QLatin1String("enter")                ? Qt::Key_Enter
                                                           : Qt::Key_Right;
        // The choice is expected to be the current row, moved one cell on for the Right key, which
        // emits nothing.
        QVERIFY(mjtest::key(view, key));
    }

    if (chosenRow < 0) {
        QCOMPARE(chosen.count(), 0);
        // With no choice there must be no wait cursor and no waiting state.
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY(!host.dialog->isWaiting());
    } else {
        QCOMPARE(chosen.count(), 1);
        const QImage image = chosen.at(0).at(0).value<QImage>();
        QCOMPARE(image.size(), QSize(64, 64));
        QVERIFY(image == rowImage(model, chosenRow));
        // After a choice the dialog waits for the result under a wait cursor and stays open, as
        // the checks below show.
        QCOMPARE(overrideShape(), Qt::WaitCursor);
    }
    if (how == QLatin1String("right"))
        QCOMPARE(view->currentIndex().row(), currentRow + 1);
    QVERIFY(host.dialog->isVisible());
    QVERIFY(openBoxes(&host.window).isEmpty());
}

void TestAvatarDialog::customFileScaled_data()
{
    QTest::addColumn<QSize>("fileSize");
    // The expected size fits within 64x64 keeping the picture's shape: 200x100 halves to 64x32,
    // 640x480 gives 64x48, and 32x32 is doubled to 64x64.
    QTest::addColumn<QSize>("sentSize");

    QTest::addRow("wide, larger") << QSize(200, 100) << QSize(64, 32);
    QTest::addRow("tall, larger") << QSize(100, 200) << QSize(32, 64);
    QTest::addRow("square, smaller is scaled up") << QSize(32, 32) << QSize(64, 64);
    QTest::addRow("exact size") << QSize(64, 64) << QSize(64, 64);
    QTest::addRow("photo") << QSize(640, 480) << QSize(64, 48);
}

void TestAvatarDialog::customFileScaled()
{
    QFETCH(QSize, fileSize);
    QFETCH(QSize, sentSize);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("mine.png"));
    QVERIFY(filled(fileSize, QColor(10, 200, 30)).save(path));
    FileAnswer answer(path);

    Host host;
    QSignalSpy chosen(host.dialog, &AvatarDialog::changeAvatar);
    QVERIFY(mjtest::click(host.dialog->findChild<QPushButton*>(QStringLiteral("customButton"))));

    // The question is expected once, with these caption, home folder and filter.
    QCOMPARE(answer.asked, 1);
    QCOMPARE(answer.caption, QStringLiteral("Locate Avatar Image"));
    QCOMPARE(answer.directory, QDir::homePath());
    QCOMPARE(answer.filter, QStringLiteral("Image files (*.png *.gif *.jpg *.bmp)"));
    QCOMPARE(chosen.count(), 1);
    const QImage image = chosen.at(0).at(0).value<QImage>();
    QCOMPARE(image.size(), sentSize);
    // The colour of the top-left pixel shows the file's own picture was sent, not a stock one.
    QCOMPARE(image.pixelColor(0, 0), QColor(10, 200, 30));
    QCOMPARE(overrideShape(), Qt::WaitCursor);
    // The file's picture is sent, not listed.
    QCOMPARE(host.dialog->model()->rowCount(), 32);
    QVERIFY(openBoxes(&host.window).isEmpty());
}

void TestAvatarDialog::customFileRefused_data()
{
    // An empty folder leaves the path empty, as a cancelled file question returns it.
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("fileName");
    // An empty file name with a folder set names gone.png, which is never written, so the file is
    // missing.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("message");

    // A real PNG, encoded in memory, so that only the permissions make the locked files fail.
    const QByteArray picture = [] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        filled({ 16, 16 }, Qt::red).save(&buffer, "PNG");
        return bytes;
    }();
    // The mode applies only when a file is written; in rows without a file it is unused.
    const int readable = 0644;
    const QString unreadable = QStringLiteral("The file %1 is unreadable");
    const QString invalid = QStringLiteral("The file %1 is an invalid image");

    // An empty answer counts as a cancelled question: no box at all.
    QTest::addRow("no file chosen") << ""
                                    << "" << picture << readable << "";
    // Permission bits decide, so this holds for the super-user too.
    QTest::addRow("no read permission") << "pics"
                                        << "locked.png" << picture << 0000 << unreadable;
    QTest::addRow("write permission only") << "pics"
                                           << "locked.png" << picture << 0200 << unreadable;
    QTest::addRow("missing file") << "pics"
                                  << "" << picture << readable << unreadable;
    QTest::addRow("not a picture") << "pics"
                                   << "notes.png" << QByteArray("hello") << readable << invalid;
    QTest::addRow("empty file") << "pics"
                                << "empty.jpg" << QByteArray() << readable << invalid;
    // Markup in the folder and file name checks that the message shows the path literally.
    QTest::addRow("markup in an unreadable path") << "<i>pics"
                                                  << "<b>locked.png" << picture << 0000 << unreadable;
    QTest::addRow("markup in an invalid path") << "<i>pics"
                                               << "<b>notes.png" << QByteArray("hello") << readable << invalid;
}

void TestAvatarDialog::customFileRefused()
{
    QFETCH(QString, folder);
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(int, mode);
    QFETCH(QString, message);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path;
    if (!folder.isEmpty()) {
        QVERIFY(QDir(dir.path()).mkdir(folder));
        // The path lives in a subfolder so the markup rows can put "<i>" in a folder name.
        path = dir.filePath(folder + QLatin1Char('/') + (fileName.isEmpty() ? QStringLiteral("gone.png") : fileName));
    }
    if (!fileName.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        // Set after writing, since with mode 0000 or 0200 the file could not be opened for
        // writing.
        QVERIFY(setMode(path, mode));
    }
    FileAnswer answer(path);

    Host host;
    QSignalSpy chosen(host.dialog, &AvatarDialog::changeAvatar);
    QVERIFY(mjtest::click(host.dialog->findChild<QPushButton*>(QStringLiteral("customButton"))));

    QCOMPARE(answer.asked, 1);
    QCOMPARE(chosen.count(), 0);
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(host.dialog->isVisible());
    const QList<MsgBox*> boxes = openBoxes(&host.window);
    if (message.isEmpty()) {
        QVERIFY(boxes.isEmpty());
        return;
    }
    QCOMPARE(boxes.size(), 1);
    MsgBox* box = boxes.first();
    // The warning belongs to the main window, not the dialog, and the dialog stays visible behind
    // it.
    QCOMPARE(box->parentWidget(), &host.window);
    QVERIFY(box->isVisible());
    QCOMPARE(box->windowTitle(), QStringLiteral("Choose avatar"));
    // The path is compared exactly, unescaped, which together with the next check shows markup is
    // not interpreted.
    QCOMPARE(box->textLabel()->text(), message.arg(path));
    QVERIFY2(showsPlainText(box->textLabel()), qPrintable(box->textLabel()->text()));
    QCOMPARE(box->buttonBox()->standardButtons(), QDialogButtonBox::StandardButtons(QDialogButtonBox::Ok));
    if (folder.contains(QLatin1Char('<')))
        mjtest::grab(&host.window);
}

void TestAvatarDialog::failureRestoresCursor_data()
{
    QTest::addColumn<bool>("withMainWindow");

    QTest::addRow("warning on the main window") << true;
    QTest::addRow("warning on the dialog without a main window") << false;
}

void TestAvatarDialog::failureRestoresCursor()
{
    QFETCH(bool, withMainWindow);

    // Exactly one of host and lone owns the dialog: the Host's window deletes its child, while
    // lone deletes the dialog directly.
    std::unique_ptr<Host> host;
    std::unique_ptr<AvatarDialog> lone;
    AvatarDialog* dialog = nullptr;
    QWidget* boxParent = nullptr;
    if (withMainWindow) {
        host = std::make_unique<Host>();
        dialog = host->dialog;
        boxParent = &host->window;
    } else {
        lone = std::make_unique<AvatarDialog>(nullptr);
        lone->show();
        dialog = lone.get();
        // With no main window the warning is expected on the dialog itself.
        boxParent = dialog;
    }
    QSignalSpy chosen(dialog, &AvatarDialog::changeAvatar);
    auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("okButton"));

    // A second choice while the first is still out must not stack a second wait cursor.
    QVERIFY(mjtest::click(ok));
    QVERIFY(mjtest::click(ok));
    // Both clicks emit, so the dialog does not block a second choice while the first is pending.
    QCOMPARE(chosen.count(), 2);
    QCOMPARE(overrideShape(), Qt::WaitCursor);

    dialog->onChangeAvatarFailed();
    // One failure empties the override stack, which proves only one wait cursor was pushed for the
    // two clicks.
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(dialog->isVisible());
    QList<MsgBox*> boxes = openBoxes(boxParent);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first()->parentWidget(), boxParent);
    QCOMPARE(boxes.first()->windowTitle(), QStringLiteral("Choose avatar"));
    QCOMPARE(boxes.first()->textLabel()->text(), QStringLiteral("Failed to change avatar"));
    QCOMPARE(boxes.first()->buttonBox()->standardButtons(), QDialogButtonBox::StandardButtons(QDialogButtonBox::Ok));

    // Still usable for another try.
    QVERIFY(mjtest::click(ok));
    QCOMPARE(chosen.count(), 3);
    QCOMPARE(overrideShape(), Qt::WaitCursor);
    dialog->onChangeAvatarFailed();
    QVERIFY(!QGuiApplication::overrideCursor());
    // The first warning is still open, so the second failure adds a box beside it.
    QCOMPARE(openBoxes(boxParent).size(), 2);
}

void TestAvatarDialog::closingRestoresCursor_data()
{
    QTest::addColumn<QString>("how");
    // choose clicks OK first, pushing the dialog's wait cursor; otherCursor pushes a pointing hand
    // before the dialog exists.
    QTest::addColumn<bool>("choose");
    QTest::addColumn<bool>("otherCursor");

    QTest::addRow("success") << "success" << true << false;
    QTest::addRow("success reported twice") << "success twice" << true << false;
    QTest::addRow("cancel button") << "cancel" << true << false;
    QTest::addRow("closed by its owner") << "close" << true << false;
    QTest::addRow("deleted with its parent") << "delete" << true << false;
    QTest::addRow("success under another cursor") << "success" << true << true;
    // The dialog never pushed a cursor here, so closing must not pop the other owner's.
    QTest::addRow("cancel without a choice under another cursor") << "cancel" << false << true;
}

void TestAvatarDialog::closingRestoresCursor()
{
    QFETCH(QString, how);
    QFETCH(bool, choose);
    QFETCH(bool, otherCursor);

    if (otherCursor)
        QGuiApplication::setOverrideCursor(Qt::PointingHandCursor);
    auto host = std::make_unique<Host>();
    // A separate QPointer, so the dialog can still be checked after host.reset deletes the window.
    QPointer<AvatarDialog> dialog = host->dialog;
    if (choose) {
        QVERIFY(mjtest::click(dialog->findChild<QPushButton*>(QStringLiteral("okButton"))));
        QCOMPARE(overrideShape(), Qt::WaitCursor);
    }

    if (how == QLatin1String("success")) {
        dialog->onChangeAvatarSucceded();
    } else if (how == QLatin1String("success twice")) {
        dialog->onChangeAvatarSucceded();
        // The first success is expected to close the dialog, but its deletion is deferred, so the
        // second call still reaches a live object.
        QVERIFY(dialog);
        dialog->onChangeAvatarSucceded();
    } else if (how == QLatin1String("cancel")) {
        QVERIFY(mjtest::click(dialog->findChild<QPushButton*>(QStringLiteral("cancelButton"))));
    } else if (how == QLatin1String("close")) {
        dialog->close();
    } else {
        // Resetting deletes the window and with it the dialog at once, so the QPointer is already
        // null at the next check.
        host.reset();
    }
    // For each way of ending, the dialog is expected closed or already deleted.
    QVERIFY(!dialog || !dialog->isVisible());
    // Runs the deleteLater scheduled by WA_DeleteOnClose, so the QPointer becomes null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!dialog);

    // Only the dialog's own wait cursor goes; another owner's stays.
    if (otherCursor) {
        QCOMPARE(overrideShape(), Qt::PointingHandCursor);
        QGuiApplication::restoreOverrideCursor();
    }
    QVERIFY(!QGuiApplication::overrideCursor());
    // After a delete the host is gone, so there is no window left to search for boxes.
    if (host)
        QVERIFY(openBoxes(&host->window).isEmpty());
}

void TestAvatarDialog::delegateSizeHint_data()
{
    QTest::addColumn<QVariant>("data");
    QTest::addColumn<QSize>("expected");

    // The expected hint is the picture's size plus 4 on each axis: 64x64 gives 68x68, 64x32 gives
    // 68x36, 10x20 gives 14x24.
    QTest::addRow("stock picture") << QVariant::fromValue(Avatar(filled({ 64, 64 }, Qt::red))) << QSize(68, 68);
    QTest::addRow("wide picture") << QVariant::fromValue(Avatar(filled({ 64, 32 }, Qt::red))) << QSize(68, 36);
    QTest::addRow("small picture") << QVariant::fromValue(Avatar(filled({ 10, 20 }, Qt::red))) << QSize(14, 24);
    // Plain items keep the usual size.
    QTest::addRow("text") << QVariant(QStringLiteral("some text")) << QSize();
}

void TestAvatarDialog::delegateSizeHint()
{
    QFETCH(QVariant, data);
    QFETCH(QSize, expected);

    QStandardItemModel model;
    auto* item = new QStandardItem;
    item->setData(data, Qt::DisplayRole);
    model.appendRow(item);
    AvatarDelegate delegate;
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 200, 200);
    // A font and metrics let QItemDelegate measure the text row; the avatar rows do not depend on
    // them.
    option.font = QApplication::font();
    option.fontMetrics = QFontMetrics(option.font);
    const QSize hint = delegate.sizeHint(option, model.index(0, 0));
    if (expected.isValid()) {
        QCOMPARE(hint, expected);
    } else {
        QCOMPARE(hint, QItemDelegate().sizeHint(option, model.index(0, 0)));
        // The expected width rules out an empty or picture-sized hint for the text row.
        QVERIFY(hint.width() > 14);
    }
}

void TestAvatarDialog::delegatePaint_data()
{
    QTest::addColumn<QRect>("cell");
    QTest::addColumn<QSize>("imageSize");
    QTest::addColumn<bool>("selected");
    // The expected top-left is the cell's corner plus half the spare room, rounded down. 68 - 64 =
    // 4 gives 2, so (10, 20) becomes (12, 22); 67 - 64 = 3 gives 1; 70 and 69 give 3 and 2; a
    // 64x32 picture in a 68 cell gets 2 and 18, so (5, 5) becomes (7, 23).
    QTest::addColumn<QPoint>("topLeft");

    QTest::addRow("selected list cell") << QRect(10, 20, 68, 68) << QSize(64, 64) << true << QPoint(12, 22);
    QTest::addRow("unselected list cell") << QRect(10, 20, 68, 68) << QSize(64, 64) << false << QPoint(12, 22);
    QTest::addRow("odd cell rounds down") << QRect(0, 0, 67, 67) << QSize(64, 64) << true << QPoint(1, 1);
    QTest::addRow("wider cell") << QRect(0, 0, 70, 69) << QSize(64, 64) << true << QPoint(3, 2);
    QTest::addRow("wide picture") << QRect(5, 5, 68, 68) << QSize(64, 32) << true << QPoint(7, 23);
}

void TestAvatarDialog::delegatePaint()
{
    QFETCH(QRect, cell);
    QFETCH(QSize, imageSize);
    QFETCH(bool, selected);
    QFETCH(QPoint, topLeft);

    // A gradient, so a picture drawn off by one pixel shows.
    QImage picture(imageSize, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < picture.height(); ++y) {
        // x * 3 and y * 3 stay within 0–189 for a 64-pixel picture, so every colour is valid.
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixelColor(x, y, QColor(x * 3, y * 3, 128));
    }
    const Avatar avatar(picture);
    QVERIFY(!avatar.selectionOverlay.isNull());
    QStandardItemModel model;
    auto* item = new QStandardItem;
    item->setData(QVariant::fromValue(avatar), Qt::DisplayRole);
    model.appendRow(item);

    QStyleOptionViewItem option;
    option.rect = cell;
    // The selected state is what makes the delegate draw the overlay.
    option.state = QStyle::State_Enabled | (selected ? QStyle::State_Selected : QStyle::State_None);
    QImage painted(120, 120, QImage::Format_ARGB32_Premultiplied);
    painted.fill(Qt::white);
    {
        QPainter painter(&painted);
        // The painter ends at the closing brace, so the painting is finished before the image is
        // compared.
        AvatarDelegate().paint(&painter, option, model.index(0, 0));
    }

    QImage plain(painted.size(), painted.format());
    plain.fill(Qt::white);
    {
        QPainter painter(&plain);
        // Reference: the picture alone at the expected spot on the same white, with nothing else
        // drawn.
        painter.drawImage(topLeft, picture);
    }
    QImage withOverlay = plain;
    {
        QPainter painter(&withOverlay);
        // The overlay is drawn at the same top-left as the picture.
        painter.drawPixmap(topLeft, avatar.selectionOverlay);
    }
    // Otherwise the comparison could not tell the two apart.
    QVERIFY(withOverlay != plain);
    // An exact match means the delegate paints no background and the overlay only when the cell is
    // selected.
    QVERIFY(painted == (selected ? withOverlay : plain));
}

void TestAvatarDialog::overlayOnSelectedCell()
{
    Host host;
    QListView* view = host.dialog->avatarView();
    const QStandardItemModel* model = host.dialog->model();
    view->setCurrentIndex(model->index(1, 0));
    // Making a row current also selects it, so the delegate draws the overlay there.
    QVERIFY(view->selectionModel()->isSelected(model->index(1, 0)));

    // Only fully opaque overlay pixels are kept, since partly transparent ones blend with the
    // picture below and would not match exactly.
    const QImage overlay = Avatar(QImage(64, 64, QImage::Format_ARGB32)).selectionOverlay.toImage();
    QList<QPoint> opaque;
    for (int y = 0; y < overlay.height(); ++y) {
        for (int x = 0; x < overlay.width(); ++x) {
            if (qAlpha(overlay.pixel(x, y)) == 255)
                opaque << QPoint(x, y);
        }
    }
    QVERIFY(!opaque.isEmpty());

    const QImage grabbed = view->viewport()->grab().toImage();
    // A ratio of 1 means grabbed pixels and view coordinates line up one to one.
    QCOMPARE(grabbed.devicePixelRatio(), 1.0);
    const auto overlayDrawnAt = [&](int row) {
        const QRect cell = view->visualRect(model->index(row, 0));
        // The overlay starts 2 pixels in, where the picture sits in a 68-pixel cell.
        const QPoint origin = cell.topLeft() + QPoint(2, 2);
        int matching = 0;
        for (const QPoint& p : opaque)
            matching += grabbed.pixel(origin + p) == overlay.pixel(p) ? 1 : 0;
        return matching;
    };
    // All opaque pixels match on the selected row only; its unselected neighbours must differ
    // somewhere.
    QCOMPARE(overlayDrawnAt(1), opaque.size());
    QVERIFY(overlayDrawnAt(0) < opaque.size());
    QVERIFY(overlayDrawnAt(2) < opaque.size());
    mjtest::grab(host.dialog);
}

void TestAvatarDialog::retranslated()
{
    Host host;
    // The texts are read through a lambda, so each call gets the form's current strings.
    mjtest::checkRetranslation("AvatarDialog", [&] { return formTexts(host.dialog); });
}

void TestAvatarDialog::picture()
{
    QApplication::setStyle(new mj::MahjongStyle);
    // The real style and style sheet make the picture look as it does in the application; the
    // guard clears only the style sheet.
    qApp->setStyleSheet(Utils::readFile(QStringLiteral("resources:/defaultui.css")));
    const auto restore = qScopeGuard([] { qApp->setStyleSheet(QString()); });

    Host host;
    host.dialog->avatarView()->setCurrentIndex(host.dialog->model()->index(5, 0));
    const QString path = mjtest::grab(host.dialog, QStringLiteral("avatar-dialog"));
    QVERIFY(!path.isEmpty());
    const QImage image(path);
    // The grab must cover at least the fixed form size checked in form.
    QVERIFY(image.width() >= 318 && image.height() >= 399);

    // The failure warning over the main window.
    QVERIFY(mjtest::click(host.dialog->findChild<QPushButton*>(QStringLiteral("okButton"))));
    // A choice is made first, so the failure warning follows a real pending change, as in use.
    host.dialog->onChangeAvatarFailed();
    QVERIFY(!mjtest::grab(&host.window, QStringLiteral("avatar-dialog-failed")).isEmpty());
}

// The moc include after this line is needed because the Q_OBJECT test class is declared in this
// .cpp file.
MJ_TEST_MAIN(TestAvatarDialog)
#include "tst_avatardialog.moc"
