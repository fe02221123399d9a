// The compiled-in interface art: fixed sizes the widgets depend on, the stock avatars, the text
// images of every language, and the CA certificates the client trusts.
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSslCertificate>
#include <QSslCertificateExtension>

namespace {

// Every resource path in these tests is built by appending to one of these two prefixes, so each
// must end in a slash.
const QString defaultBundle = QStringLiteral(":/default/");
// The splash test expects splash.png in this bundle and checks that it is absent from the default
// one.
const QString partnerBundle = QStringLiteral(":/ferrowick/");

// The empty string stands for the common folder: textImagePath maps it to text-images/ itself, row
// tags show it as "common", and managerIconIsCommonOnly drops it with mid(1).
const QStringList languageFolders { QString(), QStringLiteral("ja"), QStringLiteral("zh"), QStringLiteral("zh_TW") };

// Lettered pictures: name and the largest size that fits where it is shown.
struct Lettered {
    // A Latin-1 file name under text-images; it serves both as part of the row tag and, converted,
    // as the name fetched by the test.
    const char* name;
    // Inclusive upper bound on both axes; a picture may be smaller than this but never larger.
    QSize limit;
};

// Each of the 18 entries is checked once per language folder, so the table gives 4 × 18 = 72 rows
// before the extra manager-icon row.
const QList<Lettered> lettered {
    { "claim-chii.png", { 99, 47 } },
    { "claim-chow.png", { 99, 47 } },
    { "claim-pon.png", { 99, 47 } },
    { "claim-pong.png", { 99, 47 } },
    { "claim-kan.png", { 99, 47 } },
    { "claim-kong.png", { 99, 47 } },
    { "claim-ron.png", { 99, 47 } },
    { "claim-tsumo.png", { 99, 47 } },
    { "claim-mahjong-game-view.png", { 99, 47 } },
    { "claim-mahjong.png", { 99, 47 } },
    { "claim-riichi.png", { 99, 47 } },
    { "claim-tenpai.png", { 99, 47 } },
    { "ready.png", { 99, 47 } },
    { "washout.png", { 288, 50 } },
    { "timeout.png", { 120, 40 } },
    { "furiten.png", { 120, 40 } },
    { "welcome.png", { 600, 60 } },
    { "howto.png", { 600, 60 } },
};

// For ("ja", "ready.png") this gives ":/default/text-images/ja/ready.png"; an empty language gives
// ":/default/text-images/ready.png" with no extra slash.
QString textImagePath(const QString& language, const QString& name)
{
    return defaultBundle + QStringLiteral("text-images/") + (language.isEmpty() ? QString() : language + u'/') + name;
}

// Each file must hold exactly one PEM certificate, and caCertificatesHaveDistinctSubjects compares
// the count of distinct subjects with the size of this list.
const QStringList trustedCaPaths { QStringLiteral(":/default/ca-certs/ca-networksolutions.crt"),
    QStringLiteral(":/default/ca-certs/ca-addtrust.crt"), QStringLiteral(":/default/ca-certs/ca-comodo.crt") };

}

// QtTest runs each private slot as a test function; a slot ending in _data builds the rows for the
// slot of the same name, which reads each row back with QFETCH.
class TestUiArt : public QObject {
    Q_OBJECT

private slots:
    // Each row's tag is its full resource path, so a failing row names the file at once.
    void fixedSizes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        const QSize avatar(64, 64);
        // Passing the path as an argument to "%s" keeps any percent sign in it from being read as
        // a format directive.
        auto row = [](const QString& path, QSize size) { QTest::addRow("%s", qPrintable(path)) << path << size; };
        row(defaultBundle + "sb-hilight.png", { 228, 97 });
        row(defaultBundle + "sb-winds.png", { 104, 21 });
        row(defaultBundle + "sb-winds-hilight.png", { 104, 21 });
        row(defaultBundle + "cap-empty.png", { 13, 14 });
        row(defaultBundle + "cap-human.png", { 14, 14 });
        // Nine stock colours, all expected at the same 64×64 size as the presence icons and the
        // empty seat.
        for (const char* colour : { "1", "2", "blue", "brown", "brown2", "green", "purple", "red", "yellow" })
            row(defaultBundle + QStringLiteral("avatar-default-%1.png").arg(colour), avatar);
        row(defaultBundle + "avatar-selected.png", { 66, 66 });
        for (const char* state : { "normal", "hover", "pressed" })
            row(defaultBundle + QStringLiteral("dialog-close-%1.png").arg(state), { 16, 16 });
        row(defaultBundle + "round-score-board.png", { 358, 518 });
        row(defaultBundle + "score_dialog.png", { 736, 536 });
        // Four tabs of 180 px over the 107 px tall hand view.
        for (const char* tab : { "winning", "2nd", "3rd", "4th" })
            row(defaultBundle + QStringLiteral("score_dialog_%1_hand_tab.png").arg(tab), { 720, 107 });
        for (const char* icon : { "startpage", "lobby", "tournament", "preferences", "friends", "help" })
            row(defaultBundle + QStringLiteral("tabicons/%1.png").arg(icon), { 16, 16 });
        for (const char* icon : { "smiley-normal", "dollar-normal", "trophy-normal" })
            row(defaultBundle + QStringLiteral("%1.png").arg(icon), { 16, 16 });
        row(defaultBundle + "inactive-table-icon.png", { 12, 12 });
        row(defaultBundle + "checkbox-checked-normal.png", { 14, 14 });
        row(defaultBundle + "empty-box.png", { 14, 14 });
        for (const char* presence : { "available", "away", "extended_away", "not_available", "unknown" })
            row(defaultBundle + QStringLiteral("xmpp_%1.png").arg(presence), avatar);
        row(defaultBundle + "safe.png", { 32, 32 });
        row(defaultBundle + "unsafe.png", { 32, 32 });
        row(defaultBundle + "empty-seat.png", avatar);
    }

    // The null check comes first so that a missing or undecodable resource reports its path
    // instead of a comparison against a 0×0 size.
    void fixedSizes()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        const QImage image(path);
        QVERIFY2(!image.isNull(), qPrintable(path));
        QCOMPARE(image.size(), size);
    }

    // Only upper bounds are checked here, so these pictures may shrink without the table changing.
    void picturesWithFreeSizesFitTheirPlaces_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("limit");
        QTest::addRow("logo") << defaultBundle + "logo.png" << QSize(330, 84);
        QTest::addRow("chat icon") << defaultBundle + "chat-icon.png" << QSize(24, 24);
        QTest::addRow("riichi stick") << defaultBundle + "sb-riichi-stick.png" << QSize(228, 26);
        QTest::addRow("counter stick") << defaultBundle + "sb-counter-stick.png" << QSize(228, 26);
        QTest::addRow("meld choice separator") << defaultBundle + "meld-choice-separator.png" << QSize(225, 10);
        QTest::addRow("meld button separator") << defaultBundle + "meld-button-separator.png" << QSize(225, 10);
        QTest::addRow("rule line") << defaultBundle + "rule-line.png" << QSize(360, 12);
    }

    void picturesWithFreeSizesFitTheirPlaces()
    {
        QFETCH(QString, path);
        QFETCH(QSize, limit);
        const QImage image(path);
        QVERIFY2(!image.isNull(), qPrintable(path));
        // The failure message gives the real dimensions, e.g. "340x84" for a logo that is 10 px
        // too wide.
        QVERIFY2(image.width() <= limit.width() && image.height() <= limit.height(),
            qPrintable(QStringLiteral("%1x%2").arg(image.width()).arg(image.height())));
    }

    void dialogFrameLeavesItsMiddleOpen()
    {
        // Nine-patch with borders 11/8/11/12: the dialog background must show through inside.
        const QImage frame(defaultBundle + "dialog-frame.png");
        QVERIFY(!frame.isNull());
        // The borders used below are 12 left, 8 right, 11 top and 11 bottom, so the picture must
        // exceed 20 px in width and 22 px in height for an inside to exist at all.
        QVERIFY(frame.width() > 12 + 8 && frame.height() > 11 + 11);
        // The sample sits at the centre of the inner area: for a 100×60 frame, x = 12 + 80 / 2 =
        // 52 and y = 11 + 38 / 2 = 30.
        QCOMPARE(qAlpha(frame.pixel(12 + (frame.width() - 20) / 2, 11 + (frame.height() - 22) / 2)), 0);
        // Row 1 at mid-width lies within the top border, which must be fully opaque.
        QCOMPARE(qAlpha(frame.pixel(frame.width() / 2, 1)), 255);
    }

    void selectionOverlayIsTransparentInside()
    {
        const QImage overlay(defaultBundle + "avatar-selected.png");
        QVERIFY(!overlay.isNull());
        // In the 66×66 overlay, the centre (33,33) and the point (10,10) must be fully clear,
        // while a pixel one column in from the left edge, halfway down, must have some opacity.
        QCOMPARE(qAlpha(overlay.pixel(33, 33)), 0);
        QCOMPARE(qAlpha(overlay.pixel(10, 10)), 0);
        QVERIFY(qAlpha(overlay.pixel(1, 33)) > 0);
    }

    void windStripsHaveFourDifferentCells_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addRow("plain") << defaultBundle + "sb-winds.png";
        QTest::addRow("highlighted") << defaultBundle + "sb-winds-hilight.png";
    }

    // The strip is split into four 26-px cells (4 × 26 = 104), and each of the six pairs is
    // compared in turn, so any two identical winds fail with their cell numbers.
    void windStripsHaveFourDifferentCells()
    {
        QFETCH(QString, path);
        const QImage strip(path);
        // Checking the size first keeps every copy rectangle inside the image.
        QCOMPARE(strip.size(), QSize(104, 21));
        for (int a = 0; a < 4; ++a) {
            for (int b = a + 1; b < 4; ++b)
                QVERIFY2(strip.copy(a * 26, 0, 26, 21) != strip.copy(b * 26, 0, 26, 21),
                    qPrintable(QStringLiteral("cells %1 and %2 are the same").arg(a).arg(b)));
        }
    }

    void splashKeepsADarkBandForTheMessage()
    {
        // The start-up messages are printed in rgb(255,244,189) into the last 48 rows.
        const QImage splash = QImage(partnerBundle + "splash.png").convertToFormat(QImage::Format_RGB32);
        QVERIFY(!splash.isNull());
        // The band may take up at most half the height, so the art above it stays larger than the
        // band.
        QVERIFY(splash.height() > 48 * 2);
        qint64 sum = 0;
        qint64 brightest = 0;
        for (int y = splash.height() - 48; y < splash.height(); ++y) {
            // Five columns at each edge are left out, which is why the mean divides by 48 × (width
            // − 10); a 400 px wide splash sums 48 × 390 = 18720 pixels.
            for (int x = 5; x < splash.width() - 5; ++x) {
                const int grey = qGray(splash.pixel(x, y));
                sum += grey;
                brightest = std::max<qint64>(brightest, grey);
            }
        }
        const qint64 mean = sum / (48 * (splash.width() - 10));
        // Both a low average and a cap on the brightest pixel are required, so one bright spot
        // under the text fails even when the band is dark overall.
        QVERIFY2(mean < 60, qPrintable(QString::number(mean)));
        QVERIFY2(brightest < 120, qPrintable(QString::number(brightest)));
        QVERIFY(!QFile::exists(defaultBundle + "splash.png"));
    }

    void avatarsFolderHoldsTheStockPictures()
    {
        const QDir folder(defaultBundle + "avatars");
        // Comparing the unfiltered listing with the filtered one fails if the folder holds any
        // file that is not a picture.
        const QStringList all = folder.entryList(QDir::Files, QDir::Name);
        const QStringList pictures = folder.entryList(
            { QStringLiteral("*.png"), QStringLiteral("*.gif"), QStringLiteral("*.jpg"), QStringLiteral("*.bmp") },
            QDir::Files, QDir::Name);
        // Exactly 32 stock pictures are expected, and pig.png must be one of them.
        QCOMPARE(pictures.size(), 32);
        QCOMPARE(all, pictures);
        QVERIFY(pictures.contains(QStringLiteral("pig.png")));
        QList<QImage> seen;
        for (const QString& name : pictures) {
            const QImage image(folder.filePath(name));
            QVERIFY2(!image.isNull(), qPrintable(name));
            QCOMPARE(image.size(), QSize(64, 64));
            // QImage equality compares pixel contents, so a copy saved under another name is
            // caught; every new image is checked against all earlier ones.
            QVERIFY2(!seen.contains(image), qPrintable(name + QStringLiteral(" repeats another avatar")));
            seen.append(image);
        }
    }

    void textImagesOfEveryLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("limit");
        // Languages form the outer loop, so rows group by folder and each tag reads as, e.g.,
        // "ja/ready.png" or "common/ready.png".
        for (const QString& language : languageFolders) {
            for (const Lettered& picture : lettered)
                QTest::addRow("%s/%s", language.isEmpty() ? "common" : qPrintable(language), picture.name)
                    << language << QString::fromLatin1(picture.name) << picture.limit;
        }
        // The manager icon is listed only for the common folder; managerIconIsCommonOnly checks
        // that no language folder has its own copy.
        QTest::addRow("common/chat-manager-icon.png")
            << QString() << QStringLiteral("chat-manager-icon.png") << QSize(16, 16);
    }

    void textImagesOfEveryLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, name);
        QFETCH(QSize, limit);
        const QString path = textImagePath(language, name);
        const QImage image(path);
        QVERIFY2(!image.isNull(), qPrintable(path));
        QVERIFY2(image.width() <= limit.width() && image.height() <= limit.height(),
            qPrintable(QStringLiteral("%1x%2").arg(image.width()).arg(image.height())));
        // The picture must carry an alpha channel and have a fully transparent top-left pixel, so
        // the lettering can sit over any background.
        QVERIFY(image.hasAlphaChannel());
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        if (!language.isEmpty()) {
            // A language folder that merely repeated the English picture would be pointless.
            QVERIFY(image != QImage(textImagePath(QString(), name)));
        }
    }

    void managerIconIsCommonOnly()
    {
        // mid(1) drops the leading empty entry, leaving ja, zh and zh_TW.
        for (const QString& language : languageFolders.mid(1))
            QVERIFY(!QFile::exists(textImagePath(language, QStringLiteral("chat-manager-icon.png"))));
    }

    void caCertificates_data()
    {
        QTest::addColumn<QString>("path");
        for (const QString& path : trustedCaPaths)
            QTest::addRow("%s", qPrintable(path.section(u'/', -1))) << path;
    }

    void caCertificates()
    {
        QFETCH(QString, path);
        const QList<QSslCertificate> certificates
            = QSslCertificate::fromPath(path, QSsl::Pem, QSslCertificate::PatternSyntax::FixedString);
        QCOMPARE(certificates.size(), 1);
        const QSslCertificate& ca = certificates.first();
        QVERIFY(!ca.isNull());
        QVERIFY(ca.isSelfSigned());
        // The certificate must be valid now: already in effect and not yet expired, both compared
        // in UTC.
        QVERIFY(ca.expiryDate() > QDateTime::currentDateTimeUtc());
        QVERIFY(ca.effectiveDate() <= QDateTime::currentDateTimeUtc());
        bool foundConstraints = false;
        // The loop does not stop at the first match, so every basicConstraints extension found
        // must be critical and must mark a CA.
        for (const QSslCertificateExtension& extension : ca.extensions()) {
            if (extension.name() != u"basicConstraints")
                continue;
            foundConstraints = true;
            QVERIFY(extension.isCritical());
            QCOMPARE(extension.value().toMap().value(QStringLiteral("ca")).toBool(), true);
        }
        QVERIFY(foundConstraints);
        // No key travels with the certificate.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The needle is joined at run time so that this source file does not contain the phrase
        // itself.
        QVERIFY(!file.readAll().contains(QByteArray("PRIVATE") + " KEY"));
    }

    void caCertificatesHaveDistinctSubjects()
    {
        QSet<QString> subjects;
        for (const QString& path : trustedCaPaths) {
            const QList<QSslCertificate> certificates
                = QSslCertificate::fromPath(path, QSsl::Pem, QSslCertificate::PatternSyntax::FixedString);
            QVERIFY2(!certificates.isEmpty(), qPrintable(path));
            // Only the first certificate of each file counts; two files whose subjects share a
            // display name make the set smaller than the list and fail the comparison.
            subjects.insert(certificates.first().subjectDisplayName());
        }
        QCOMPARE(subjects.size(), trustedCaPaths.size());
    }

    void repositoryHoldsNoPrivateKey()
    {
        const QString source = mjtest::sourceDir();
        // Without a source directory or a .git entry beneath it, the file listing cannot be made,
        // so the test stops at the macro.
        if (source.isEmpty() || !QFileInfo::exists(source + QStringLiteral("/.git")))
            MJ_SKIP_UNAVAILABLE("a git checkout of the sources");
        QProcess git;
        git.setWorkingDirectory(source);
        // Tracked files and files about to be added alike.
        git.start(QStringLiteral("git"),
            { QStringLiteral("ls-files"), QStringLiteral("-z"), QStringLiteral("--cached"), QStringLiteral("--others"),
                QStringLiteral("--exclude-standard") });
        if (!git.waitForStarted())
            MJ_SKIP_UNAVAILABLE("git");
        // The listing is given up to 60 seconds before the test fails.
        QVERIFY(git.waitForFinished(60000));
        QCOMPARE(git.exitCode(), 0);
        // The output ends with a NUL, so the split leaves a final empty element, which the loop
        // skips.
        const QList<QByteArray> files = git.readAllStandardOutput().split('\0');
        // More than ten names are required, as a check that the listing really covered the
        // checkout.
        QVERIFY(files.size() > 10);
        // Built at run time so this file does not match itself.
        const QByteArray needle = QByteArray("PRIVATE") + ' ' + "KEY";
        QStringList offenders;
        for (const QByteArray& name : files) {
            if (name.isEmpty())
                continue;
            QFile file(source + u'/' + QString::fromUtf8(name));
            if (!file.open(QIODevice::ReadOnly))
                continue; // listed but deleted in the working tree
            if (file.readAll().contains(needle))
                offenders << QString::fromUtf8(name);
        }
        QVERIFY2(offenders.isEmpty(), qPrintable(offenders.join(u", ")));
    }
};

MJ_TEST_MAIN(TestUiArt)
#include "tst_ui_art.moc"
