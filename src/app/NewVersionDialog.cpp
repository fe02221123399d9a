/*
 * Offers a new client, downloads it over https into a temporary file and starts its installer. A
 * click in downloadClicked checks the address, opens the file and starts one request. The reply's
 * signals then pass through headersComplete, which checks the status once, writeReceived, which
 * appends each chunk, and dataRead, which shows progress. requestFinished then chooses between an
 * error box and startInstaller. One download's state lives in m_reply, m_file, m_incomplete,
 * m_aborted, m_statusChecked, m_writeError and m_received, reset at each click; an incomplete file
 * is removed at the next click or on destruction.
 */
#include "app/NewVersionDialog.h"

#include "app/AppLog.h"
#include "app/Identity.h"
#include "app/SystemInfo.h"
#include "base/ProcessControl.h"
#include "ui/MessageBoxes.h"

#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpacerItem>
#include <QTemporaryFile>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <limits>

namespace {

// Two of these, on either side of the labels, take the spare width and centre them; a new item
// each call, since the layout takes ownership of it.
QSpacerItem* centringSpacer()
{
    return new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

// The download names a file in the temporary directory; characters that a file system
// could read as a path or device are replaced.
QString safeFileNamePart(QString text)
{
    // Example: "a:b?.exe" becomes "a_b_.exe"; tabs and other characters below 0x20 also become
    // underscores.
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    for (QChar& c : text) {
        if (c.unicode() < 0x20 || forbidden.contains(c))
            c = QLatin1Char('_');
    }
    return text;
}

}

NewVersionDialog::NewVersionDialog(
    QWidget* parent, const QString& title, const QString& /*description*/, const QUrl& url, bool /*required*/)
    : QDialog(parent)
    , m_network(new QNetworkAccessManager(this))
    , m_url(url)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("NewVersionDialog"));

    auto* vboxLayout = new QVBoxLayout(this);
    vboxLayout->setObjectName(QStringLiteral("vboxLayout"));

    auto* hboxLayout = new QHBoxLayout;
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    hboxLayout->addItem(centringSpacer());
    m_newVersionInfo = new QLabel(this);
    m_newVersionInfo->setObjectName(QStringLiteral("newVersionInfo"));
    hboxLayout->addWidget(m_newVersionInfo);
    m_waitingInfo = new QLabel(this);
    m_waitingInfo->setObjectName(QStringLiteral("waitingInfo"));
    hboxLayout->addWidget(m_waitingInfo);
    hboxLayout->addItem(centringSpacer());
    vboxLayout->addLayout(hboxLayout);

    auto* hboxLayout1 = new QHBoxLayout;
    hboxLayout1->setObjectName(QStringLiteral("hboxLayout1"));
    m_downloadButton = new QPushButton(this);
    m_downloadButton->setObjectName(QStringLiteral("downloadButton"));
    hboxLayout1->addWidget(m_downloadButton);
    vboxLayout->addLayout(hboxLayout1);

    // Sets the texts and also a translated window title, which the given title then replaces; a
    // later language change brings the translated title back.
    retranslateUi();
    m_waitingInfo->hide();
    setWindowTitle(title);
    // Fixed to the size the texts ask for, so swapping the two labels never resizes the dialog.
    setFixedSize(sizeHint());

    m_progress = new QProgressDialog(this);
    m_progress->setObjectName(QStringLiteral("downloadProgress"));
    m_progress->setFixedSize(335, 110);
    // Shown explicitly once the server accepts the request, never by its own timer.
    m_progress->setMinimumDuration(std::numeric_limits<int>::max());
    m_progress->reset();
    m_progress->hide();

    connect(m_downloadButton, &QPushButton::clicked, this, &NewVersionDialog::downloadClicked);
    // The progress dialog's cancel button stops the download through cancel().
    connect(m_progress, &QProgressDialog::canceled, this, &NewVersionDialog::cancel);
}

NewVersionDialog::~NewVersionDialog()
{
    // Disconnected first: abort emits finished at once, which would otherwise reach
    // requestFinished on a dialog being destroyed.
    if (m_reply) {
        disconnect(m_reply, nullptr, this, nullptr);
        m_reply->abort();
    }
    // Removes the partial file of an unfinished download; a completed one is no longer held here.
    dropDownloadFile();
}

void NewVersionDialog::setInstallerLauncher(InstallerLauncher launcher)
{
    m_launcher = std::move(launcher);
}

NewVersionDialog::InstallerPlatform NewVersionDialog::currentPlatform()
{
    // The same system information as the version check, so that an offer and its
    // installer start always agree on the platform.
    switch (currentSystemInfo().platform) {
    case system_info_t::PlatformWindows:
        return InstallerPlatform::Windows;
    case system_info_t::PlatformMac:
        return InstallerPlatform::Mac;
    default:
        return InstallerPlatform::Unsupported;
    }
}

// On Windows the downloaded file is itself the program, run with its option; on a Mac hdiutil
// attaches the disk image and opens it. Unsupported yields an empty program and no arguments.
NewVersionDialog::InstallerCommand NewVersionDialog::installerCommand(InstallerPlatform platform, const QString& file)
{
    switch (platform) {
    case InstallerPlatform::Windows:
        return { QDir::toNativeSeparators(file), { QStringLiteral("/DoDelete=Yes") } };
    case InstallerPlatform::Mac:
        return { QStringLiteral("hdiutil"), { QStringLiteral("attach"), QStringLiteral("-autoopen"), file } };
    case InstallerPlatform::Unsupported:
        break;
    }
    return {};
}

QString NewVersionDialog::downloadFilePattern(const QUrl& url)
{
    const QStringList segments = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (segments.isEmpty())
        return {};
    const QStringList parts = safeFileNamePart(segments.last()).split(QLatin1Char('.'), Qt::KeepEmptyParts);
    return QDir::tempPath() + QLatin1Char('/') + parts.first() + QStringLiteral("XXXXXX.") + parts.last();
}

void NewVersionDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void NewVersionDialog::retranslateUi()
{
    setWindowTitle(tr("New version available"));
    m_newVersionInfo->setText(tr("A new version is available!"));
    m_waitingInfo->setText(tr("Waiting for update..."));
    m_downloadButton->setText(tr("Click here to download new version!"));
}

void NewVersionDialog::dropDownloadFile()
{
    if (!m_file)
        return;
    // Only an unfinished download is removed; auto-removal is off, so otherwise the file stays on
    // disk.
    m_file->close();
    if (m_incomplete)
        m_file->remove();
    m_file.reset();
    m_incomplete = false;
}

void NewVersionDialog::showOffered()
{
    // Back to the offer, ready for another click after a failed or cancelled download.
    m_waitingInfo->hide();
    m_newVersionInfo->show();
    m_downloadButton->setEnabled(true);
}

void NewVersionDialog::showDownloadError(const QString& text)
{
    mj::MessageBoxRequest request;
    request.icon = QMessageBox::Information;
    request.parent = this;
    request.title = tr("Download error");
    request.text = text;
    request.buttons = QMessageBox::Ok;
    // Modal: returns once the user closes the box.
    mj::execMessageBox(request);
}

void NewVersionDialog::downloadClicked()
{
    // A second click while a reply is still running is also ignored.
    if (m_platform == InstallerPlatform::Unsupported)
        return;
    if (m_reply)
        return;

    // Removes a partial file left by an earlier failed attempt.
    dropDownloadFile();

    // The installer is run unchecked, so it must come from the host the address names.
    if (m_url.scheme() != QLatin1String("https")) {
        qCWarning(lcApp).noquote() << "client download refused, not over https:" << m_url.toDisplayString();
        showDownloadError(
            tr("Download failed: %1.").arg(tr("the address %1 is not secure").arg(m_url.toDisplayString())));
        return;
    }
    const QString pattern = downloadFilePattern(m_url);
    if (pattern.isEmpty()) {
        qCWarning(lcApp).noquote() << "client download refused, no file name in" << m_url.toDisplayString();
        showDownloadError(
            tr("Download failed: %1.").arg(tr("the address %1 names no file").arg(m_url.toDisplayString())));
        return;
    }

    auto file = std::make_unique<QTemporaryFile>(pattern);
    // Kept on disk after the object is gone, for the installer to run.
    file->setAutoRemove(false);
    if (!file->open()) {
        // Before a successful open the name may still be empty, so the pattern is shown instead.
        const QString name = file->fileName().isEmpty() ? pattern : file->fileName();
        showDownloadError(tr("Unable to open file %1: %2.").arg(name, file->errorString()));
        return;
    }
    m_file = std::move(file);
    qCDebug(lcApp).noquote() << "client downloaded to" << m_file->fileName();

    m_waitingInfo->show();
    m_newVersionInfo->hide();

    // Only the path is requested; query and fragment stay behind.
    QUrl target;
    // User name and password stay behind too. port() is -1 when the address gives none, and
    // setting -1 keeps the scheme's default.
    target.setScheme(m_url.scheme());
    target.setHost(m_url.host());
    target.setPort(m_url.port());
    target.setPath(m_url.path());
    QNetworkRequest request(target);
    // A redirect could lead anywhere; it counts as a failed download.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    // A range of 0 to 0 shows a busy indicator until dataRead learns the total.
    m_progress->setRange(0, 0);
    m_progress->setValue(0);
    m_progress->setWindowTitle(tr("Client download"));
    // Every flag is reset before the request, so no slot sees an earlier download's state.
    m_incomplete = true;
    m_aborted = false;
    m_statusChecked = false;
    m_writeError.clear();
    m_received = 0;
    m_downloadButton->setEnabled(false);
    qCDebug(lcApp).noquote() << "downloading client from" << m_url.toDisplayString();

    QNetworkReply* reply = m_network->get(request);
    // Set before the connects; the slots check it to recognise the current reply.
    m_reply = reply;
    connect(reply, &QNetworkReply::metaDataChanged, this, &NewVersionDialog::headersComplete);
    connect(reply, &QNetworkReply::readyRead, this, [this] { writeReceived(); });
    connect(reply, &QNetworkReply::downloadProgress, this, &NewVersionDialog::dataRead);
    connect(reply, &QNetworkReply::finished, this, &NewVersionDialog::requestFinished);
}

void NewVersionDialog::headersComplete()
{
    // Runs on metaDataChanged and again from each writeReceived; m_statusChecked lets it act once,
    // and an invalid status means the headers have not arrived yet.
    if (!m_reply || m_statusChecked)
        return;
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return;
    m_statusChecked = true;
    const int code = status.toInt();
    // Only 200 counts: a redirect, kept by the manual policy, or any other code is a failure.
    if (code == 200) {
        m_progress->show();
        return;
    }
    const QString reason = m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    qCDebug(lcApp).noquote() << "client download failed:" << code << reason;
    // Set before the abort, so requestFinished shows no second error for it.
    m_aborted = true;
    // Aborting from inside the reply's own header signal upsets it; the abort follows at once.
    QNetworkReply* reply = m_reply;
    // With the reply as context, the call is dropped if the reply is deleted first.
    QTimer::singleShot(0, reply, [reply] {
        if (reply->isRunning())
            reply->abort();
    });
    showDownloadError(tr("Download failed: %1 %2").arg(QString::number(code), reason));
}

bool NewVersionDialog::writeReceived()
{
    if (!m_reply || !m_file)
        return false;
    // So a status that arrives with the first data is checked before anything is written.
    headersComplete();
    // After a failure, further data is left unread and unwritten.
    if (m_aborted || !m_writeError.isEmpty())
        return false;
    const QByteArray data = m_reply->readAll();
    if (data.isEmpty())
        return true;
    // A short write records the error, which requestFinished reports ahead of the network error
    // the abort causes.
    if (m_file->write(data) != data.size()) {
        m_writeError = m_file->errorString();
        qCWarning(lcApp).noquote() << "client download not written:" << m_writeError;
        if (m_reply->isRunning())
            m_reply->abort();
        return false;
    }
    // Counts the bytes written, compared with Content-Length when the request finishes.
    m_received += data.size();
    return true;
}

void NewVersionDialog::dataRead(qint64 done, qint64 total)
{
    // Progress stops once the reply has failed or been aborted.
    if (!m_reply || m_reply->error() != QNetworkReply::NoError)
        return;
    constexpr qint64 intMax = std::numeric_limits<int>::max();
    // total is -1 while unknown, giving a maximum of 0 and the busy indicator. QProgressDialog
    // counts in int, so a total of 3000000000 is shown as 2147483647.
    m_progress->setMaximum(total < 0 ? 0 : int(qMin(total, intMax)));
    m_progress->setValue(int(qBound<qint64>(0, done, intMax)));
}

void NewVersionDialog::cancel()
{
    // Marked before the abort, since abort can emit finished at once, and requestFinished must see
    // a cancellation, not a failure to report.
    m_aborted = true;
    if (m_reply && m_reply->isRunning())
        m_reply->abort();
    m_progress->hide();
}

void NewVersionDialog::requestFinished()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    // Ignores a finished signal from a reply that is no longer the current one.
    if (!reply || reply != m_reply)
        return;
    if (reply->error() == QNetworkReply::NoError) {
        // Whatever is still buffered, and a status that came without a header signal.
        writeReceived();
    }
    m_reply = nullptr;
    // deleteLater, since this runs inside the reply's own signal; the reply stays usable for the
    // checks below.
    reply->deleteLater();
    m_progress->hide();

    QString failure;
    // The first failure wins: a write error, then a network error (an abort included), then a
    // length mismatch or a failed flush. Example: Content-Length 1000 with 900 received gives
    // "received 900 of 1000 bytes"; without that header only the flush is checked.
    if (!m_writeError.isEmpty()) {
        failure = m_writeError;
    } else if (reply->error() != QNetworkReply::NoError) {
        failure = reply->errorString();
    } else if (!m_aborted) {
        bool known = false;
        const qint64 expected = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && expected != m_received)
            failure = tr("received %1 of %2 bytes").arg(m_received).arg(expected);
        else if (!m_file->flush())
            failure = m_file->errorString();
    }
    // The partial file stays in m_file with m_incomplete set, to be removed at the next click or
    // in the destructor. An abort shows no box: it was reported already or asked for by the user.
    if (m_aborted || !failure.isEmpty()) {
        showOffered();
        if (!m_aborted) {
            qCDebug(lcApp).noquote() << "client download failed:" << failure;
            showDownloadError(tr("Download failed: %1.").arg(failure));
        }
        return;
    }

    const QString fileName = m_file->fileName();
    // Cleared before the reset, so the finished file is not removed; closing writes it out before
    // the installer reads it.
    m_incomplete = false;
    m_file->close();
    m_file.reset();
    startInstaller(fileName);
}

void NewVersionDialog::startInstaller(const QString& file)
{
    // The installer and the new client must be able to start while this process ends.
    SingleInstanceGuard::instance().release();
    // The delay blocks the GUI thread for that many milliseconds.
    if (m_installerDelayMs > 0)
        QThread::msleep(ulong(m_installerDelayMs));

    const InstallerCommand command = installerCommand(m_platform, file);
    // An injected launcher replaces the detached start.
    const InstallerLauncher launch
        = m_launcher ? m_launcher : [](const QString& program, const QStringList& arguments) {
              return QProcess::startDetached(program, arguments);
          };
    // Retried as long as the user chooses Retry; any other answer ends the loop with no installer
    // started.
    while (!launch(command.program, command.arguments)) {
        qCWarning(lcApp).noquote() << "installer not started:" << command.program
                                   << command.arguments.join(QLatin1Char(' '));
        mj::MessageBoxRequest request;
        request.icon = QMessageBox::Critical;
        request.parent = this;
        request.title = tr("Install error");
        request.text = tr("Couldn't start the installer!");
        request.buttons = QMessageBox::Retry | QMessageBox::Cancel;
        request.defaultButton = QMessageBox::Cancel;
        if (mj::execMessageBox(request) != QMessageBox::Retry)
            break;
    }
    // Reached whether or not the installer started.
    mj::exitEventLoop(0);
    // exec() returns the rejected result also when the event loop's end is intercepted.
    done(QDialog::Rejected);
}
